#include "prgutil/MyQtTranslations.h"

#include "util/MyUtil.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// The edit commands Qt's text fields put in their context menus, by the
// key of the program's dictionary that says the same.
struct EditCommand {
    const char* source;
    const char* key;
};
constexpr EditCommand kEditCommands[] = {
    {"&Undo", "Undo"},
    {"&Redo", "Redo"},
    {"Cu&t", "Cut"},
    {"&Copy", "Copy"},
    {"&Paste", "Paste"},
    {"Delete", "Delete"},
    {"Select All", "Select_all"},
};

/// Answers the edit commands from the program's dictionary; asked only when
/// Qt's catalogue, installed after it, has no text.
class EditCommandTranslator : public QTranslator {
public:
    explicit EditCommandTranslator(QString code) : m_code(std::move(code)) { }

    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        if (!sourceText)
            return QString();
        for (const auto& command : kEditCommands)
            if (qstrcmp(sourceText, command.source) == 0) {
                const QString text = MyUtil::fordit2In(m_code, QString::fromLatin1(command.key));
                return text == QLatin1String(command.key) ? QString() : text;
            }
        return QString();
    }

    bool isEmpty() const override { return false; }

private:
    QString m_code;
};

struct Installed {
    QString code;
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
};

Installed& installed()
{
    static Installed state;
    return state;
}

} // namespace

QString MyQtTranslations::catalogueName(const QString& languageCode)
{
    // Qt names its catalogues by locale; the program's Portuguese is Brazil's
    // and its Chinese the traditional one.
    if (languageCode == QLatin1String("en") || languageCode.isEmpty())
        return QString();
    if (languageCode == QLatin1String("pt"))
        return QStringLiteral("qt_pt_BR");
    if (languageCode == QLatin1String("zh"))
        return QStringLiteral("qt_zh_TW");
    return QStringLiteral("qt_") + languageCode;
}

void MyQtTranslations::install(const QString& languageCode)
{
    auto* app = QCoreApplication::instance();
    Installed& state = installed();
    if (!app || state.code == languageCode)
        return;
    if (state.qt)
        QCoreApplication::removeTranslator(state.qt.get());
    if (state.own)
        QCoreApplication::removeTranslator(state.own.get());
    state.qt.reset();
    state.own.reset();
    state.code = languageCode;
    const QString catalogue = catalogueName(languageCode);
    if (catalogue.isEmpty())
        return;
    // Installed first, so Qt's catalogue is asked before it.
    state.own = std::make_unique<EditCommandTranslator>(languageCode);
    QCoreApplication::installTranslator(state.own.get());
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        state.qt = std::move(qt);
    }
}

QString MyQtTranslations::installedLanguageCode() { return installed().code; }
