#pragma once

#include "uiutil/MyDialog.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class ComboBox;
class MyButtonBlue;
class MyCodeString;
class MyDb;
class MyToolBarButton;
class ScrollViewA;
class TextView;

/// The program's name, version, author, web page and licence terms, and
/// each open module's code, name, language, path and licence text; deletes
/// a module file and sends error reports through the share sheet.
class MyAboutDialog : public MyDialog {
public:
    MyAboutDialog();
    ~MyAboutDialog() noexcept override;

    std::shared_ptr<MyButtonBlue> closeButton;
    std::shared_ptr<MyToolBarButton> deleteButton;
    std::shared_ptr<MyToolBarButton> otherButton;
    /// Items: the program (null code), then one per module (code: its index in moduleDbs).
    std::shared_ptr<ComboBox> moduleSpinner;
    /// "_" for the program, else the selected module's code.
    QString selectedCode = QStringLiteral("_");
    /// The selected module itself: modules of different kinds may share a code.
    std::shared_ptr<MyDb> selectedDb;
    std::shared_ptr<TextView> textView;
    std::shared_ptr<ScrollViewA> scrollView;
    /// The listed modules, in code order ignoring case.
    std::vector<std::shared_ptr<MyDb>> moduleDbs;

    void initState() override;
    void refreshText();
    QCoro::Task<> refreshText2(std::shared_ptr<MyCodeString> item);
    /// The HTML for the selected entry.
    QCoro::Task<QString> getLicenseText();
    void onOther();
    void onDelete();
    /// The module of a drop-down item; null for the program entry.
    std::shared_ptr<MyDb> dbOf(const std::shared_ptr<MyCodeString>& item) const;

    /// Asks, then deletes the module's file, closes it, drops it from the
    /// registry and runs the callback. A user database is refused silently.
    /// Returns once the question shows.
    static void deleteModule(std::shared_ptr<MyDb> db, std::function<void()> callback);
    /// The work behind the question's Yes: the file goes first, so a failed
    /// deletion leaves the module installed and open.
    static QCoro::Task<> deleteModuleNow(std::shared_ptr<MyDb> db, std::function<void()> callback);

    /// "Lumenverse  v9.5".
    static QString versionLabel();
    /// The licence asset of a user-interface language.
    static QString licenseAssetPath(const QString& languageCode);
    /// The error-log report and the user-file report.
    static void sendErrorLog();
    static void sendUserFiles();
    /// The seven files of the user-file report, each once, in order.
    static QStringList userFilePaths();
    /// Settings never shared in a report copy of the system database.
    static const QStringList& credentialSettings();
    /// The files to share: a copy of each existing database in a new report
    /// folder (the system database without credentials), others unchanged.
    static QStringList prepareUserFileCopies(const QStringList& paths);

    /// Opens the dialog from the drawer; a failure is shown, not raised.
    static void openFromDrawer();
};
