#include "dialogs/MyAboutDialog.h"

#include "db/MyDb.h"
#include "db/MyDictDbSQL.h"
#include "module/MyModule.h"
#include "prgutil/AppUtil.h"
#include "prgutil/FontProperty.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "prgutil/MyShare.h"
#include "prgutil/PlatformUtil.h"
#include "stackpanel/AppUIUtil.h"
#include "stackpanel/MyBiblePanelInterface.h"
#include "stackpanel/MyHomePageUtil.h"
#include "stackpanel/MyMapSubPanelInterface.h"
#include "stackpanel/MyPanels.h"
#include "stackpanel/MyStackMainPanel.h"
#include "textstyle/MyDocument.h"
#include "textstyle/MyTextSpan.h"
#include "uiutil/MyAlert.h"
#include "uiutil/MyButtonBlue.h"
#include "uiutil/MyErrorDialog.h"
#include "uiutil/MyToolBarButton.h"
#include "uiutilandroid/ComboBox.h"
#include "uiutilandroid/LinearLayout.h"
#include "uiutilandroid/ScrollViewA.h"
#include "uiutilandroid/TextView.h"
#include "util/LegacyExtensions.h"
#include "util/MyCodeString.h"
#include "util/MyException.h"
#include "util/MyTestSupport.h"
#include "util/MyUtil.h"
#include "util/MyUtilEquality.h"
#include "util/MyUtilFile.h"
#include "util/MyUtilString.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace {

QString aboutText(const QString& key) { return MyUtil::fordit2(key); }

/// Only web pages open from the text: module texts come from outside.
void aboutOpenLink(const QString& address)
{
    const QString scheme = QUrl(address.trimmed()).scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        MyUtil::callInternetBrowser(address);
}

/// The module's licence text, else the catalogue's description of its code
/// (the default one, whatever the interface language).
QString aboutModuleInformation(MyDb& db)
{
    const QString text = db.getLicenseText();
    if (!MyUtilEquality::isEmpty(text))
        return text;
    return MyModule(db.getModuleCode()).htmlDescription;
}

} // namespace

MyAboutDialog::MyAboutDialog()
{
    // Switching modules must not move the drop-down from under the pointer.
    growOnly = true;
    closeButton = std::make_shared<MyButtonBlue>();
    deleteButton = std::make_shared<MyToolBarButton>(aboutText(QStringLiteral("Delete")));
    otherButton = std::make_shared<MyToolBarButton>(aboutText(QStringLiteral("Other")));
    moduleSpinner = std::make_shared<ComboBox>();
    moduleSpinner->id = QStringLiteral("aboutModuleSpinner");
    moduleSpinner->dropDownColor = LegacyExtensions::toColor(FontProperty::getProgramBackgroundBrighterColor());
    textView = std::make_shared<TextView>();
    scrollView = std::make_shared<ScrollViewA>();
    setDesignedDialog();
}

MyAboutDialog::~MyAboutDialog() noexcept = default;

void MyAboutDialog::initState()
{
    MyDialog::initState();
    // Named as the drawer entry that opens it; the licence is only one part of it.
    setTitle(aboutText(QStringLiteral("About")));

    // Sorted by code with the objects themselves, so two modules of different
    // kinds that share a code both stay listed.
    moduleDbs.clear();
    for (const auto& db : MyDbUtil::getDbs(true, true).list)
        if (db && !dynamic_cast<MyDictDbSQL*>(db.get()))
            moduleDbs.push_back(db);
    std::stable_sort(moduleDbs.begin(), moduleDbs.end(), [](const auto& a, const auto& b) {
        return LegacyExtensions::compareToIgnoreCase(a->getModuleCode(), b->getModuleCode()) < 0;
    });

    deleteButton->id = QStringLiteral("aboutDeleteButton");
    deleteButton->setImageDrawable(SpecUtil::getDeleteIcon(deleteButton.get()));
    deleteButton->setEnabled(false);
    deleteButton->onClickListener = [this] { onDelete(); };
    selectedCode = QStringLiteral("_");
    selectedDb.reset();

    moduleSpinner->clearItems();
    moduleSpinner->addItem(std::make_shared<MyCodeString>(QVariant(), AppUIUtil::getProgramNameStr()));
    for (size_t i = 0; i < moduleDbs.size(); ++i)
        moduleSpinner->addItem(std::make_shared<MyCodeString>(QVariant(int(i)), moduleDbs[i]->getModuleCode()));
    moduleSpinner->setSelection(0);
    moduleSpinner->layout_width = View::MATCH_PARENT;
    moduleSpinner->layout_weight = 1;
    moduleSpinner->onItemSelectedListener = [this] {
        try {
            MyUtil::launch(refreshText2(moduleSpinner->selectedItem));
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    };

    closeButton->id = QStringLiteral("aboutCloseButton");
    closeButton->text = QStringLiteral(" ") + aboutText(QStringLiteral("Close")) + QStringLiteral(" ");
    closeButton->onClickListener = [this] { MyUtil::launch(dismiss()); };
    otherButton->id = QStringLiteral("aboutOtherButton");
    otherButton->setImageDrawable(SpecUtil::getOtherIcon(otherButton.get()));
    otherButton->onClickListener = [this] { onOther(); };

    try {
        refreshText();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }

    textView->id = QStringLiteral("aboutText");
    textView->setTextSize(16);
    textView->layout_width = View::MATCH_PARENT;
    textView->setTextColor(LegacyExtensions::toColor(FontProperty::getProgramForeground()));
    textView->onLinkTap = aboutOpenLink;
    // Module information is something a user copies into a note or a message.
    textView->setTextIsSelectable(true);
    textView->withSelection = true;
    textView->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    scrollView->id = QStringLiteral("aboutScroll");
    scrollView->layout_width = View::MATCH_PARENT;
    scrollView->layout_height = View::MATCH_PARENT;
    scrollView->layout_weight = 1;
    scrollView->backgroundColor = LegacyExtensions::toColor(FontProperty::getProgramBackground());
    scrollView->children = {textView};

    addDialogButton(closeButton);
    LayoutParams iconParams;
    SpecUtil::fillIconResizeParam(iconParams, otherButton.get());
    addDialogButtonWithLayoutParams(otherButton, iconParams);

    auto topRow = std::make_shared<LinearLayout>();
    topRow->orientation = LinearLayout::HORIZONTAL;
    topRow->layout_width = View::MATCH_PARENT;
    topRow->layout_height = View::WRAP_CONTENT;
    topRow->setGravity(QStringLiteral("center_vertical"));
    LayoutParams deleteParams;
    SpecUtil::fillIconResizeParam(deleteParams, deleteButton.get());
    deleteButton->setLayoutParams(deleteParams);
    topRow->children = {moduleSpinner, deleteButton};
    addDialogContent([topRow] { return std::static_pointer_cast<View>(topRow); });
    // The scroll area itself paints nothing: its frame carries the background.
    auto textFrame = std::make_shared<LinearLayout>();
    textFrame->id = QStringLiteral("aboutTextFrame");
    textFrame->orientation = LinearLayout::VERTICAL;
    textFrame->layout_width = View::MATCH_PARENT;
    textFrame->layout_height = View::MATCH_PARENT;
    textFrame->layout_weight = 1;
    textFrame->backgroundColor = scrollView->backgroundColor;
    textFrame->children = {scrollView};
    addDialogContent([textFrame] { return std::static_pointer_cast<View>(textFrame); });
}

std::shared_ptr<MyDb> MyAboutDialog::dbOf(const std::shared_ptr<MyCodeString>& item) const
{
    if (!item || !item->code.isValid())
        return nullptr;
    const int i = item->code.toInt();
    return i >= 0 && i < int(moduleDbs.size()) ? moduleDbs[size_t(i)] : nullptr;
}

void MyAboutDialog::refreshText() { MyUtil::launch(refreshText2(moduleSpinner->selectedItem)); }

QCoro::Task<> MyAboutDialog::refreshText2(std::shared_ptr<MyCodeString> item)
{
    std::weak_ptr<MyDialog> weak = weak_from_this();
    const std::shared_ptr<MyDb> db = dbOf(item);
    if (!db) {
        selectedCode = QStringLiteral("_");
        selectedDb.reset();
        deleteButton->setEnabled(false);
        otherButton->setVisibility(View::VISIBLE);
    } else {
        deleteButton->setEnabled(true);
        otherButton->setVisibility(View::GONE);
        selectedCode = db->getModuleCode();
        selectedDb = db;
    }
    QString html;
    try {
        html = co_await getLicenseText();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        html = QStringLiteral("*");
    }
    if (!weak.lock())
        co_return;
    textView->setTextSpanned(MyDocument::fromHtml(html, std::nullopt, FontProperty::getProgramForeground(),
                                                  FontProperty::getProgramBackground(), true));
    scrollView->scrollTo(0);
    setState([] {});
}

QString MyAboutDialog::versionLabel()
{
    return AppUIUtil::getProgramNameStr() + QStringLiteral("  v") + AppUIUtil::getProgramVersion();
}

QString MyAboutDialog::licenseAssetPath(const QString& languageCode)
{
    return languageCode == QLatin1String("hu") ? QStringLiteral(":/assets/license/license_hu.txt")
                                               : QStringLiteral(":/assets/license/license_en.txt");
}

QCoro::Task<QString> MyAboutDialog::getLicenseText()
{
    QString body;
    if (selectedCode == QLatin1String("_")) {
        QString header = versionLabel() + QStringLiteral("\n\n");
        header += aboutText(QStringLiteral("Author")) + QStringLiteral(": ") + AppUIUtil::getAuthorStr() + QStringLiteral("\n");
        header += aboutText(QStringLiteral("Web_page")) + QStringLiteral(": ") + MyHomePageUtil::getMyHomePage()
                  + QStringLiteral("\n\n");
        QFile asset(licenseAssetPath(MyLanguageUtil::getCurLanguageCode()));
        if (asset.open(QIODevice::ReadOnly)) {
            body = MyUtilString::replaceAll(header + QString::fromUtf8(asset.readAll()), QStringLiteral("\n"),
                                            QStringLiteral("<br>"));
        } else {
            MyUtil::msgError(MyException(QStringLiteral("The licence text cannot be read: ") + asset.fileName()));
        }
    } else if (auto db = selectedDb) {
        body = aboutText(QStringLiteral("Abbreviation_of_module_name_")) + QStringLiteral(" <b>") + db->getModuleCode()
               + QStringLiteral("</b><br>");
        body += aboutText(QStringLiteral("Module_name_")) + QStringLiteral(" <b>") + db->getModuleName()
                + QStringLiteral("</b><br>");
        body += aboutText(QStringLiteral("Language")) + QStringLiteral(": <b>") + db->getLanguage() + QStringLiteral("</b><br>");
        body += aboutText(QStringLiteral("File_path_")) + QStringLiteral(" <b>")
                + MyUtilFile::getAbsolutePath(db->getFileName()) + QStringLiteral("</b><br>");
        body += QStringLiteral("<br><hr><br>");
        body += aboutText(QStringLiteral("Information_")) + QStringLiteral("<br><br>");
        body += aboutModuleInformation(*db);
    }
    co_return QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
}

// ---- Reports ----

void MyAboutDialog::onOther()
{
    try {
        auto alert = std::make_shared<MyAlert>(aboutText(QStringLiteral("Bug_report")));
        alert->addButton(aboutText(QStringLiteral("Bug_report")) + QStringLiteral(" - Send errorlog.txt file"),
                         [] { sendErrorLog(); });
        alert->addButton(aboutText(QStringLiteral("Bug_report"))
                             + QStringLiteral(" - Send user files (note, bookmark, settings, etc.)"),
                         [] { sendUserFiles(); });
        alert->addCancelButton();
        alert->show();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyAboutDialog::sendErrorLog()
{
    try {
        const QString path = MyDbUtil::getDataDirModePath() + QStringLiteral("/errorlog.txt");
        // The mail program refuses a missing attachment without a word, so the user is told here.
        if (!QFileInfo::exists(path)) {
            MyUtil::msgInfo(
                aboutText(QStringLiteral("Bug_report")),
                aboutText(QStringLiteral("No error has been logged yet, so there is no errorlog.txt to send.")));
            return;
        }
        MyShare::files({path}, aboutText(QStringLiteral("Send errorlog.txt")) + QStringLiteral(": ") + versionLabel(),
                       MyErrorDialog::supportEmail() + QStringLiteral("\n\n\n\n") +
                           QStringLiteral("Description of problem: ... "));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

QStringList MyAboutDialog::userFilePaths()
{
    const QString config = MyDbUtil::getConfigPath();
    QStringList paths;
    for (const char* name : {"MyBookmark.db", "MyNote.db", "MyCommentary.db", "MyHighlight.db", "MySysData.db",
                             "sysData.properties"})
        paths << config + QString::fromLatin1(name);
    paths << MyDbUtil::getDataDirModePath() + QStringLiteral("/errorlog.txt");
    return paths;
}

const QStringList& MyAboutDialog::credentialSettings()
{
    // The account's password hashes (old and new form) and the sync
    // device secret: a bug report never needs them.
    static const QStringList keys{QStringLiteral("USERPWBC"), QStringLiteral("USERPW"), QStringLiteral("EMAIL_RANDOM")};
    return keys;
}

namespace {

/// A consistent copy of an open SQLite file; false when the source is no database.
bool aboutCopyDatabase(const QString& source, const QString& target, bool withoutCredentials)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(source).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr) == SQLITE_OK;
        const QByteArray t = target.toUtf8();
        ok = ok && sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    if (!ok || !withoutCredentials)
        return ok;
    db = nullptr;
    ok = sqlite3_open_v2(QFile::encodeName(target).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    for (const QString& key : MyAboutDialog::credentialSettings()) {
        sqlite3_stmt* st = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "DELETE FROM dbparameter WHERE name = ?1", -1, &st, nullptr) == SQLITE_OK;
        const QByteArray k = key.toUtf8();
        ok = ok && sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        ok = ok && sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    // The deleted rows must not linger in free pages.
    ok = ok && sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok)
        QFile::remove(target);
    return ok;
}

} // namespace

QStringList MyAboutDialog::prepareUserFileCopies(const QStringList& paths)
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("lumenverse-report-")
                                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    if (!QDir().mkpath(folder))
        throw MyException(QStringLiteral("The report folder cannot be created: ") + folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList out;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // A missing file would make the mail program refuse the whole report.
        if (!info.exists())
            continue;
        if (!info.fileName().endsWith(QLatin1String(".db"))) {
            out << path;
            continue;
        }
        const QString copy = folder + QLatin1Char('/') + info.fileName();
        const bool system = info.fileName() == QLatin1String("MySysData.db");
        if (!aboutCopyDatabase(path, copy, system)) {
            // Never the original system database: it holds the account.
            if (system)
                throw MyException(QStringLiteral("The settings cannot be prepared for the report: ") + path);
            out << path;
            continue;
        }
        out << copy;
    }
    return out;
}

void MyAboutDialog::sendUserFiles()
{
    try {
        const QStringList files = prepareUserFileCopies(userFilePaths());
        MyShare::files(files,
                       aboutText(QStringLiteral("Send user files (note, bookmark, settings, etc.)")) +
                           QStringLiteral(": ") + versionLabel(),
                       MyErrorDialog::supportEmail() + QStringLiteral("\n\n\n\n") +
                           aboutText(QStringLiteral("Description of problem:")) + QStringLiteral(" ... "));
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// ---- Deleting a module ----

void MyAboutDialog::onDelete()
{
    try {
        auto db = selectedDb;
        const std::shared_ptr<MyCodeString> item = moduleSpinner->selectedItem;
        std::weak_ptr<MyDialog> weak = weak_from_this();
        deleteModule(db, [weak, item] {
            auto self = std::static_pointer_cast<MyAboutDialog>(weak.lock());
            if (!self)
                return;
            try {
                self->moduleSpinner->remove(item);
                const int pos = self->moduleSpinner->getSelectedItemPosition();
                if (pos == -1 || pos >= self->moduleSpinner->getCount())
                    self->moduleSpinner->setSelection(0);
                self->refreshText();
            } catch (...) {
                MyUtil::msgError(std::current_exception());
            }
        });
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyAboutDialog::deleteModule(std::shared_ptr<MyDb> db, std::function<void()> callback)
{
    try {
        if (dynamic_cast<MyDictDbSQL*>(db.get()))
            return;
        if (!db)
            throw MyException(QStringLiteral("No module is selected."));
        const QString question = aboutText(QStringLiteral("Abbreviation_of_module_name_")) + QStringLiteral(" ")
                                 + db->getModuleCode() + QStringLiteral("\n") + aboutText(QStringLiteral("Module_name_"))
                                 + QStringLiteral(" ") + db->getModuleName() + QStringLiteral("\n\n")
                                 + aboutText(QStringLiteral("Are_you_sure_you_want_to_delete_this_item_"));
        MyAlert::askToDelete(QString(), question, [db, callback] { MyUtil::launch(deleteModuleNow(db, callback)); },
                             {});
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

namespace {

/// Drops exactly that module object from its kind's lists (and their parallel flags).
bool aboutUnregister(MyDbUtil& registry, const std::shared_ptr<MyDb>& db, bool& wasMap, bool& wasBible)
{
    struct Kind {
        MyVector<QString>* codes;
        MyDbUtil::DbList* dbs;
        MyVector<bool>* visible;
        bool map;
        bool bible;
    };
    const Kind kinds[] = {{&registry.bibleCodeV, &registry.bibleDbV, &registry.bibleVisibleV, false, true},
                          {&registry.dictCodeV, &registry.dictDbV, &registry.dictVisibleV, false, false},
                          {&registry.refCodeV, &registry.refDbV, &registry.refVisibleV, false, false},
                          {&registry.audioCodeV, &registry.audioDbV, nullptr, false, false},
                          {&registry.transCodeV, &registry.transDbV, nullptr, false, false},
                          {&registry.mapCodeV, &registry.mapDbV, nullptr, true, false}};
    for (const Kind& k : kinds) {
        const int i = int(k.dbs->list.indexOf(db));
        if (i < 0)
            continue;
        k.dbs->removeAt(i);
        if (i < k.codes->size())
            k.codes->removeAt(i);
        if (k.visible && i < k.visible->size())
            k.visible->removeAt(i);
        wasMap = k.map;
        wasBible = k.bible;
        return true;
    }
    return false;
}

/// The Bible panel moves off a deleted translation at once.
void aboutSwitchBibleAway(const QString& code)
{
    auto& bible = MyBiblePanelInterface::instance();
    if (bible.getSelectedBible() != code)
        return;
    QString next = bible.getDefaultBible();
    auto* registry = MyDbUtil::getInstance();
    if (next.isEmpty() || next == code || !MyDbUtil::getBibleDb(next))
        next = registry->bibleCodeV.empty() ? QString() : registry->bibleCodeV.get(0);
    if (!next.isEmpty())
        bible.setSelectedBible(next);
}

} // namespace

QCoro::Task<> MyAboutDialog::deleteModuleNow(std::shared_ptr<MyDb> db, std::function<void()> callback)
{
    try {
        const QString path = db->getFileName();
        const QString code = db->getModuleCode();
        // The open file stays readable after its name is gone, so a refused
        // deletion changes nothing and the module keeps working.
        QFile file(path);
        const auto& removeModuleFile = MyTestSupport::get().removeModuleFile;
        const bool removed = removeModuleFile ? removeModuleFile(path) : (!file.exists() || file.remove());
        if (!removed)
            throw MyException(QStringLiteral("The module file cannot be deleted: ") + path
                              + (file.error() == QFileDevice::NoError ? QString() : QStringLiteral("\n") + file.errorString()));
        db->close();
        bool wasMap = false, wasBible = false;
        aboutUnregister(*MyDbUtil::getInstance(), db, wasMap, wasBible);
        auto& panels = AppUIUtil::myPanels();
        if (wasMap && panels.mapPanel) {
            auto* map = dynamic_cast<MyMapSubPanelInterface*>(panels.mapPanel->getMyStackMapSubPanel().get());
            if (!map)
                throw MyException(QStringLiteral("The map sub-panel is not open."));
            co_await map->initTree();
        }
        if (wasBible)
            aboutSwitchBibleAway(code);
        for (const auto& panel : {panels.biblePanel, panels.dictPanel, panels.highlightPanel, panels.bibleSearchPanel,
                                  panels.notePanel, panels.bookmarkPanel})
            if (panel)
                panel->refreshPending = true;
        // The module is gone whatever a panel makes of it: the caller's list
        // follows first, so a panel that fails to refresh cannot leave it stale.
        if (callback)
            callback();
        AppUIUtil::refreshPanels();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyAboutDialog::openFromDrawer()
{
    try {
        LegacyExtensions::show(std::make_shared<MyAboutDialog>());
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
