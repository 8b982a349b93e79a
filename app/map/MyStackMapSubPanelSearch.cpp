#include "map/MyStackMapSubPanel.h"

#include "db/MyMapDb.h"
#include "map/MyMapDialog.h"
#include "map/MyMapExpandableListAdapter.h"
#include "map/MyMapInternalPanel.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyLanguageUtil.h"
#include "search/MySearching.h"
#include "svg/SVGCircleElement.h"
#include "svg/SVGDoc.h"
#include "uiutil/MyExpandableListView.h"
#include "uiutilandroid/EditText.h"
#include "util/MyDataStore.h"
#include "util/MyException.h"
#include "util/MyUtil.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

/// The forms a place is found by, as the search reads them: its name (its Hungarian name
/// first for a Hungarian user), then the other spellings of the default Bibles, which are
/// the words of its STRONG cell that are not Strong numbers.
struct PlaceNames {
    QString name;
    QString hungarian;
    QStringList spellings;
};

std::optional<PlaceNames> namesOf(MyMapDb& db, const SVGCircleElement& place, bool hungarian)
{
    MyDataStore& elems = *db.getSvgElemDS();
    if (place.name.isEmpty() || place.latY == 0 || !elems.isValidRowDS(place.svg_elem_id))
        return std::nullopt;
    const int n = place.svg_elem_id;
    PlaceNames names;
    // The marks that end a name are for the painting, not for reading.
    names.name = SVGCircleElement::withoutMarks(
        db.getSVGELEM_NAME() >= 0 ? elems.getStringValueAt(n, db.getSVGELEM_NAME()) : QString());
    names.hungarian = SVGCircleElement::withoutMarks(
        hungarian && db.getSVGELEM_NAME_HU() >= 0 ? elems.getStringValueAt(n, db.getSVGELEM_NAME_HU()) : QString());
    MyDataStore* other = db.getSvgElemOtherDS();
    if (other && db.getSVGELEMOTHER_STRONG() >= 0 && other->isValidRowDS(n))
        for (const QString& word :
             other->getStringValueAt(n, db.getSVGELEMOTHER_STRONG()).split(u',', Qt::SkipEmptyParts))
            if (!AppUtil::isStrongNumber(word.trimmed()))
                names.spellings.append(word.trimmed());
    return names;
}

/// Calls `visit(layer, place, names)` for each place the search reads: the named places
/// of every layer but the chapter's.
template <class Visit>
void eachNamedPlace(const std::vector<std::shared_ptr<SVGDoc>>& layers, const std::shared_ptr<SVGDoc>& chapterLayer,
                    bool hungarian, Visit visit)
{
    for (const auto& layer : layers) {
        if (layer == chapterLayer || !layer->mapDb || !layer->mapDb->getSvgElemDS())
            continue;
        for (const auto& place : layer->svgCircleElementV)
            if (const auto names = namesOf(*layer->mapDb, *place, hungarian))
                visit(layer, place, *names);
    }
}

/// The label of a hit: the name as the user's language shows it, with the spelling it
/// was found by when that is another one.
QString hitLabel(const PlaceNames& names, const QString& foundBy, const QString& layerName)
{
    QString label = names.hungarian.isEmpty() ? names.name : names.hungarian + QStringLiteral(" (") + names.name + u')';
    if (!foundBy.isEmpty() && foundBy != names.name && foundBy != names.hungarian)
        label = label.endsWith(u')') ? label.chopped(1) + QStringLiteral(", ") + foundBy + u')'
                                     : label + QStringLiteral(" (") + foundBy + u')';
    return label + QStringLiteral(" / ") + layerName;
}

void addHit(MyDataStore& table, const std::shared_ptr<SVGDoc>& layer, const std::shared_ptr<SVGCircleElement>& place,
            const QString& label)
{
    const int r = table.addRowWithNulls();
    table.setValueAt(false, r, QStringLiteral("VISIBLE"));
    table.setValueAt(label, r, QStringLiteral("TEXT"));
    table.setValueAt(QVariant::fromValue(layer), r, QStringLiteral("SVGDOC"));
    table.setValueAt(QVariant::fromValue(place), r, QStringLiteral("SVGCIRCLEELEMENT"));
    table.setValueAt(place->svg_elem_id, r, QStringLiteral("SVG_ELEM_ID"));
}

/// A name as spelling is compared: without accents, case, hyphens and blanks.
QString foldedName(const QString& name)
{
    QString out = MySearching::withoutAccents(name.toLower());
    out.remove(u'-');
    out.remove(u' ');
    return out;
}

/// The edit distance of two texts: insertions, deletions, changes and the swap of two
/// neighbouring letters each count one.
int editDistance(const QString& a, const QString& b)
{
    const qsizetype n = b.size();
    std::vector<int> before(size_t(n + 1)), previous(size_t(n + 1)), current(size_t(n + 1));
    for (qsizetype j = 0; j <= n; ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= n; ++j) {
            const int change = a[i - 1] == b[j - 1] ? 0 : 1;
            int d = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, previous[size_t(j - 1)] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d = std::min(d, before[size_t(j - 2)] + 1);
            current[size_t(j)] = d;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[size_t(n)];
}

} // namespace

std::shared_ptr<MyDataStore> MyStackMapSubPanel::searchPlaces(const QString& expression,
                                                              const std::vector<std::shared_ptr<SVGDoc>>& layers,
                                                              const std::shared_ptr<SVGDoc>& chapterLayer,
                                                              const QString& languageCode)
{
    auto table = getMapDataStore();
    if (expression.isEmpty())
        return table;
    // Accents count for nothing on either side, as in a Bible search without accents:
    // "Jérusalem" finds Jerusalem.
    QString word = MySearching::withoutAccents(expression.toLower());
    if (!word.endsWith(QLatin1Char('$')))
        word += QStringLiteral(".*");
    const QRegularExpression pattern = MyUtil::myRegularExpressionPattern(word);
    if (!pattern.isValid())
        throw MyException(pattern.errorString() + QStringLiteral(": ") + expression);
    const bool hungarian = languageCode == QLatin1String("hu");
    // "Pihahiroth" finds Pi-hahiroth. A "$" in the expression ends the name as read.
    const auto matches = [&pattern](const QString& name) {
        if (name.isEmpty())
            return false;
        const QString read = MySearching::withoutAccents(name.toLower());
        return pattern.match(read).hasMatch() ||
               (read.contains(u'-') && pattern.match(QString(read).remove(u'-')).hasMatch());
    };
    eachNamedPlace(layers, chapterLayer, hungarian, [&](const auto& layer, const auto& place, const PlaceNames& names) {
        QString foundBy;
        if (matches(names.hungarian))
            foundBy = names.hungarian;
        else if (matches(names.name))
            foundBy = names.name;
        else
            for (const QString& spelling : names.spellings)
                if (matches(spelling)) {
                    foundBy = spelling;
                    break;
                }
        if (!foundBy.isEmpty())
            addHit(*table, layer, place, hitLabel(names, foundBy, layer->name));
    });
    return table;
}

std::shared_ptr<MyDataStore> MyStackMapSubPanel::similarPlaces(const QString& expression,
                                                               const std::vector<std::shared_ptr<SVGDoc>>& layers,
                                                               const std::shared_ptr<SVGDoc>& chapterLayer,
                                                               const QString& languageCode)
{
    auto table = getMapDataStore();
    // The letters typed: the wildcards and anchors of the expression say nothing of the spelling.
    QString typed = foldedName(expression);
    typed.remove(QRegularExpression(QStringLiteral("[^\\w]")));
    if (typed.size() < 2)
        return table;
    // One slip in a short name, two in a longer, three in a long one.
    const int allowed = typed.size() <= 4 ? 1 : typed.size() <= 8 ? 2 : 3;
    struct Near {
        int distance;
        int order;
        std::shared_ptr<SVGDoc> layer;
        std::shared_ptr<SVGCircleElement> place;
        QString label;
    };
    std::vector<Near> found;
    const bool hungarian = languageCode == QLatin1String("hu");
    eachNamedPlace(layers, chapterLayer, hungarian, [&](const auto& layer, const auto& place, const PlaceNames& names) {
        int best = allowed + 1;
        QString bestForm;
        // The whole name, and each of its words: "Galillee" is near the Sea of Galilee too.
        for (const QString& form : QStringList{names.hungarian, names.name} + names.spellings) {
            if (form.isEmpty())
                continue;
            QStringList parts = form.split(u' ', Qt::SkipEmptyParts);
            if (parts.size() > 1)
                parts.prepend(form);
            for (const QString& part : parts) {
                const int d = editDistance(typed, foldedName(part));
                if (d < best) {
                    best = d;
                    bestForm = form;
                }
            }
        }
        if (best <= allowed)
            found.push_back({best, int(found.size()), layer, place, hitLabel(names, bestForm, layer->name)});
    });
    std::stable_sort(found.begin(), found.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    constexpr size_t kMostShown = 8;
    for (size_t i = 0; i < found.size() && i < kMostShown; ++i)
        addHit(*table, found[i].layer, found[i].place, found[i].label);
    return table;
}

void MyStackMapSubPanel::doSearch()
{
    const QString expression = searchEditText->getText();
    const QString language = MyLanguageUtil::getCurLanguageCode();
    auto table = searchPlaces(expression, mapInternalPanel->getSvgDocV(), oneChapterSVGDoc, language);
    // Nothing by that spelling: the names nearest to it are offered, to tick as hits.
    const bool suggested = table->getRowCount() == 0 && !expression.isEmpty();
    if (suggested)
        table = similarPlaces(expression, mapInternalPanel->getSvgDocV(), oneChapterSVGDoc, language);
    // No on-screen keyboard covers the hits here, and the next name is typed
    // at once: the field keeps the focus (Escape still closes from it).
    searchDS = table;
    searchAdapter->removeAll();
    int group = searchAdapter->addGroup(MyUtil::fordit2(QStringLiteral("Search_results")));
    // A search that found nothing says so where the hits would be (a row without a place and so
    // without a tick), above the names it suggests.
    if (suggested) {
        const QString none = MyUtil::fordit2(QStringLiteral("Nothing_found"));
        searchAdapter->addChild(group, none, MyMapExpandableListAdapter::makeRow(QVariant(), none, false));
        if (table->getRowCount() > 0)
            group = searchAdapter->addGroup(MyUtil::fordit2(QStringLiteral("Did_you_mean_")));
    }
    for (int r = 0; r < table->getRowCount(); ++r) {
        const auto place = table->getValueAt(r, QStringLiteral("SVGCIRCLEELEMENT")).value<std::shared_ptr<SVGCircleElement>>();
        const QString text = table->getStringValueAt(r, QStringLiteral("TEXT"));
        // A tick asks for the hit in red on the map, so it starts from the row's
        // VISIBLE (off when found), not from where the place was last painted.
        const bool shown = table->getValueAt(r, QStringLiteral("VISIBLE")).toBool();
        searchAdapter->addChild(group, text,
                                MyMapExpandableListAdapter::makeRow(QVariant::fromValue(place), text, shown, r));
    }
    searchListView->expandAllGroups();
    if (lastDialog)
        lastDialog->setState([] {});
}
