/*
 * Picks the database class for a module file by its kind and answers questions about fonts, map
 * data, book names and catalogue titles that lower layers ask through interfaces. One static
 * object serves both interfaces: install gives the same pointer to the module registry and to the
 * storage services. The object keeps no state of its own, so each answer comes from the database
 * passed in or from the static helpers.
 */
#include "db/MyDbFileModuleOpener.h"

#include "bible/VerseParam.h"
#include "db/MyAudioDb.h"
#include "db/MyBibleDb.h"
#include "db/MyDictDbFile.h"
#include "db/MyMapDb.h"
#include "db/MyRefDb.h"
#include "module/MyModule.h"
#include "prgutil/MyBookUtil.h"
#include "prgutil/MyDbUtil.h"
#include "util/MyDataStore.h"

std::shared_ptr<MyDb> MyDbFileModuleOpener::open(Kind kind, const QString& path)
{
    switch (kind) {
    case Kind::Bible:
        return std::make_shared<MyBibleDbFile>(path);
    case Kind::Dict:
    case Kind::Trans:
        return std::make_shared<MyDictDbFile>(path);
    case Kind::Ref:
        return std::make_shared<MyRefDb>(path);
    case Kind::Audio:
        return std::make_shared<MyAudioDb>(path);
    case Kind::Map:
        return std::make_shared<MyMapDb>(path);
    }
    // A kind without a case above ends here, and the caller gets a null pointer instead of an
    // exception.
    return nullptr;
}

QString MyDbFileModuleOpener::getBibleFontProperty(MyDb& bible)
{
    if (auto* file = dynamic_cast<MyBibleDb*>(&bible))
        return file->getBibleFontProperty();
    return QStringLiteral("BIBLE");
}

bool MyDbFileModuleOpener::isMapCurrent(MyDb& map)
{
    auto* file = dynamic_cast<MyMapDb*>(&map);
    if (!file)
        return false;
    // The store may be null, so it is tested before its rows are counted.
    if (file->getReliefDS() && file->getReliefDS()->getRowCount() > 0)
        return true;
    return file->getSvgElemOtherDS() != nullptr;
}

void MyDbFileModuleOpener::install()
{
    // Built at the first call and kept until the program ends, so the registered pointers stay
    // valid.
    static MyDbFileModuleOpener opener;
    MyDbUtil::setModuleOpener(&opener);
    MyDbServicesInterface::setInstance(&opener);
}

QString MyDbFileModuleOpener::catalogueTitle(const QString& code)
{
    return MyModule::getCatalogueTable(code).isNull() ? QString() : MyModule(code).title;
}

QString MyDbFileModuleOpener::bookShortName(int book) { return MyBookUtil::getBookName(book); }

std::optional<MyDbServicesInterface::Verse> MyDbFileModuleOpener::parseVerseText(const QString& text)
{
    VerseParam verse;
    verse.setVerseParamText(text, true);
    // A text that names no book as a reference gets a second chance as a bare book name.
    if (verse.book <= 0)
        verse.book = MyBookUtil::searchInBookHashMap(text.trimmed());
    if (verse.book <= 0)
        return std::nullopt;
    return Verse{static_cast<int>(verse.book), static_cast<int>(verse.chapter), static_cast<int>(verse.verse)};
}

QStringList MyDbFileModuleOpener::availableFontFamilyNames()
{
    return {QStringLiteral("Default"), QStringLiteral("Sans"), QStringLiteral("Serif"), QStringLiteral("Monospace")};
}
