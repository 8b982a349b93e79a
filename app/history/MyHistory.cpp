/*
 * Keeps a browsing history as day categories, with the newest day and the newest entry at index 0,
 * and stores it as XML. The add methods look for a matching entry in today's category and pass its
 * index to putNewest, which swaps in the new entry and applies the limits. Adding sets the changed
 * flag but writes nothing, so a caller has to run writeXML. readXML relies on the order getXML
 * wrote, as it appends days and entries as they come.
 */
#include "history/MyHistory.h"

#include "db/MyDictDbFile.h"
#include "prgutil/MyDbUtil.h"
#include "search/MySearchParam.h"
#include "util/MyException.h"
#include "util/MyHTMLParser.h"
#include "util/MyUtil.h"
#include "util/MyUtilDate.h"

#include <QFile>
#include <cstdio>

namespace {

MyHistory::TrimmableDictSource& trimmableSource()
{
    static MyHistory::TrimmableDictSource source;
    return source;
}

// An installed source decides alone. Without one the module's database is fetched and counts as
// trimmable only if it is a MyDictDbFile and no e-book; a null pointer or another class fails the
// cast and gives false.
bool isTrimmableDict(const QString& code)
{
    if (trimmableSource())
        return trimmableSource()(code);
    auto db = MyDbUtil::getDb(code);
    auto* dict = dynamic_cast<MyDictDbFile*>(db.get());
    return dict && !dict->isEbook();
}

// Text that is not a number reads as 0, so one damaged value does not stop the loading.
qint64 readNumber(const MyHtmlElement& e, const QString& name)
{
    bool ok = false;
    const qint64 n = e.getAttributeValue(name).toLongLong(&ok);
    return ok ? n : 0;
}

// Accepts the form MyHistoryCategory::getXML writes, 2024-03-05, and the dotted 2024.03.05. Any
// other text gives no date.
std::optional<Date> readDay(const QString& text)
{
    for (const QString& form : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy.MM.dd")}) {
        const QDate d = QDate::fromString(text, form);
        if (d.isValid())
            return Date::fromDateAndTime(d.year(), d.month(), d.day());
    }
    return std::nullopt;
}

} // namespace

// An exception during the name lookup leaves fileName null. The history then still works in
// memory: readXML just clears it and writeXML throws.
MyHistory::MyHistory(int type) : historyType(type)
{
    try {
        const QString base = baseNameOfType(type);
        if (!base.isNull())
            fileName = base + QStringLiteral(".xml");
    } catch (const std::exception& e) {
        MyUtil::msgError(e);
        fileName = QString();
    }
}

QString MyHistory::baseNameOfType(int historyType)
{
    switch (historyType) {
    case 1:
        return MyDbUtil::sysHistoryBibleStr();
    case 3:
        return MyDbUtil::sysHistorySearchBibleStr();
    case 6:
        return MyDbUtil::sysHistoryLastDictStr();
    default:
        return QString();
    }
}

void MyHistory::setTrimmableDictSource(TrimmableDictSource source) { trimmableSource() = std::move(source); }

// The ampersand has to go first: replaced last, the one in a fresh &lt; would be escaped again to
// &amp;lt;. Null stays null.
QString MyHistory::covertStringToXML(const QString& text)
{
    if (text.isNull())
        return text;
    QString out = text;
    out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return out;
}

// With 2024.03.04 at index 0 on the next day, a category 2024.03.05 is inserted before it. A first
// category without a date is taken as today's. The reference points into categoryV, so do not keep
// it across an insertion there.
MyHistoryCategory& MyHistory::getNewestCategory()
{
    const Date today = MyUtilDate::getOnlyDate(Date());
    if (!categoryV.empty() && (!categoryV.get(0).date || categoryV.get(0).date->date() == today.date()))
        return categoryV.get(0);
    MyHistoryCategory category;
    category.name = today.toString(QStringLiteral("yyyy.MM.dd"));
    category.date = today;
    categoryV.insert(0, category);
    changed = true;
    return categoryV.get(0);
}

// Drops one day per call, enough for the one day an addition can create: 11 become 10. A longer
// list read from a file shrinks by one with each addition.
void MyHistory::handleMaxGroupCount()
{
    if (categoryV.size() > kMaxGroupCount) {
        categoryV.removeAt(categoryV.size() - 1);
        changed = true;
    }
}

// A limit of 0 or less means none. For type 6 the oldest entry that isTrimmableDict accepts goes
// first, but the three newest are passed over. With a limit of 20 and 21 entries, indexes 20 down
// to 3 are tried; if one is removed, the size is 20 and the second step is skipped, otherwise the
// last entry goes.
void MyHistory::handleMaxChildCount(MyHistoryCategory& category)
{
    if (maxChildCount <= 0 || category.size() <= maxChildCount)
        return;
    if (historyType == 6) {
        for (int i = category.size() - 1; i >= 3; --i) {
            const auto& d = category.itemV.get(i).dictParam;
            if (d && isTrimmableDict(d->moduleCode)) {
                category.itemV.removeAt(i);
                changed = true;
                break;
            }
        }
    }
    if (category.size() > maxChildCount) {
        category.itemV.removeAt(category.size() - 1);
        changed = true;
    }
}

void MyHistory::putNewest(MyHistoryCategory& today, int replaced, MyHistoryItem item)
{
    // Removal comes before insertion because addItem inserts at index 0, which would turn a found
    // index 4 into 5.
    if (replaced >= 0)
        today.itemV.removeAt(replaced);
    today.addItem(item);
    changed = true;
    handleMaxGroupCount();
    handleMaxChildCount(getNewestCategory());
}

// Only today's category is searched, so the same verse stays listed under earlier days. With
// compareModule false, the verse in another module replaces today's entry instead of adding a
// second.
void MyHistory::addHistoryVerseParam(const VerseParam& verse, bool compareModule)
{
    if (verse.moduleCode.isEmpty())
        return;
    MyHistoryItem item;
    item.verseParam = verse.clone();
    MyHistoryCategory& today = getNewestCategory();
    const int found = today.getItemIndexVerseParam(verse, compareModule);
    putNewest(today, found, std::move(item));
}

// Entries match on the query text alone, so repeating a text with another search type or range
// replaces the earlier entry and its settings.
void MyHistory::addHistoryMySearchParam(const std::shared_ptr<MySearchParam>& search)
{
    if (!search || search->searchText.isEmpty())
        return;
    MyHistoryItem item;
    item.searchParam = search->clone();
    MyHistoryCategory& today = getNewestCategory();
    const int found = today.getItemIndex(*search);
    putNewest(today, found, std::move(item));
}

void MyHistory::addHistoryMyDictParam(const MyDictParam& dictParam)
{
    if (dictParam.moduleCode.isNull())
        return;
    MyHistoryItem item;
    item.dictParam = dictParam.clone();
    MyHistoryCategory& today = getNewestCategory();
    const int found = today.getItemIndexMyDictParam(dictParam);
    putNewest(today, found, std::move(item));
}

// Only the newest entry is compared: going back and forth between two windows records each switch,
// while repeating the same one adds nothing.
void MyHistory::addWindowHistory(const QString& windowName)
{
    MyHistoryCategory& today = getNewestCategory();
    if (const MyHistoryItem* newest = today.getNewestItem();
        newest && !newest->verseParam && !newest->dictParam && !newest->searchParam && newest->windowName == windowName)
        return;
    MyHistoryItem item;
    item.windowName = windowName;
    putNewest(today, -1, std::move(item));
}

QString MyHistory::getXML() const
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<history>\n");
    for (const auto& category : categoryV) {
        QString items;
        for (const auto& item : category.itemV)
            items += QStringLiteral("  ") + item.getXML() + QLatin1Char('\n');
        out += category.getXML(items);
    }
    return out + QStringLiteral("</history>\n");
}

// The changed flag is cleared only after the rename, so a failed write does not make unsaved
// entries look saved.
void MyHistory::writeXML()
{
    if (fileName.isEmpty())
        throw MyException(QStringLiteral("The history has no file."));
    const QString tmp = fileName + QStringLiteral(".tmp");
    if (QFile::exists(tmp) && !QFile::remove(tmp))
        throw MyException(QStringLiteral("Cannot delete ") + tmp);
    const QByteArray bytes = getXML().toUtf8();
    {
        QFile out(tmp);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw MyException(QStringLiteral("Cannot write ") + tmp + QStringLiteral(": ") + out.errorString());
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            // The reason is fetched first because closing the device resets its error string.
            const QString why = out.errorString();
            out.close();
            QFile::remove(tmp);
            throw MyException(QStringLiteral("Cannot write ") + tmp + QStringLiteral(": ") + why);
        }
        out.close();
    }
    // rename(2) replaces the old file in one step, so a crash leaves either
    // the old history or the new one, never none.
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(fileName).constData()) != 0)
        throw MyException(QStringLiteral("Cannot replace ") + fileName);
    changed = false;
}

void MyHistory::readXML()
{
    categoryV = MyVector<MyHistoryCategory>();
    if (fileName.isEmpty() || !QFile::exists(fileName)) {
        changed = false;
        return;
    }
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        throw MyException(QStringLiteral("Cannot read ") + fileName + QStringLiteral(": ") + in.errorString());
    const QString text = QString::fromUtf8(in.readAll());
    MyHTMLParser parser;
    parser.isDecodeText = true;
    parser.isDecodeAttribute = true;
    parser.parse(text);
    for (const auto& e : parser.elemV) {
        if (!e || e->isText || !e->isStartTag)
            continue;
        if (e->tagName == QStringLiteral("category")) {
            MyHistoryCategory category;
            category.name = e->getAttributeValue(QStringLiteral("name"));
            category.date = readDay(e->getAttributeValue(QStringLiteral("date")));
            categoryV.add(category);
        } else if (e->tagName == QStringLiteral("item")) {
            if (categoryV.empty())
                throw MyException(QStringLiteral("History item outside a category in ") + fileName);
            MyHistoryItem item;
            if (historyType == 1) {
                VerseParam v;
                v.moduleCode = e->getAttributeValue(QStringLiteral("bible_type"));
                v.book = readNumber(*e, QStringLiteral("book"));
                v.chapter = readNumber(*e, QStringLiteral("chapter"));
                v.verse = readNumber(*e, QStringLiteral("verse"));
                item.verseParam = v;
            } else if (historyType == 3) {
                auto s = std::make_shared<MySearchParam>();
                s->bibleType = e->getAttributeValue(QStringLiteral("bible_type"));
                s->searchText = e->getAttributeValue(QStringLiteral("search_keys"));
                s->searchType = e->getAttributeValue(QStringLiteral("search_type"));
                s->searchAccents = e->getAttributeValue(QStringLiteral("search_accents"));
                s->searchWhere = e->getAttributeValue(QStringLiteral("search_where"));
                s->searchInterval = e->getAttributeValue(QStringLiteral("search_interval"));
                item.searchParam = s;
            } else if (historyType == 6) {
                MyDictParam d;
                d.moduleCode = e->getAttributeValue(QStringLiteral("dict_type"));
                d.entryId = readNumber(*e, QStringLiteral("index"));
                d.position = readNumber(*e, QStringLiteral("pos"));
                item.dictParam = d;
            } else {
                continue;
            }
            // The parser yields a flat list, so an item belongs to the category read last. Adding
            // at the end keeps the stored newest-first order, which addItem would reverse.
            categoryV.get(categoryV.size() - 1).itemV.add(item);
        }
    }
    changed = false;
}
