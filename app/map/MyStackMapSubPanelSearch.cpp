#include "map/MyStackMapSubPanel.h"

#include "db/MyMapDb.h"
#include "map/MyMapDialog.h"
#include "map/MyMapExpandableListAdapter.h"
#include "map/MyMapInternalPanel.h"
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
    const auto matches = [&pattern](const QString& name) {
        return pattern.match(MySearching::withoutAccents(name.toLower())).hasMatch();
    };
    for (const auto& layer : layers) {
        if (layer == chapterLayer || !layer->mapDb || !layer->mapDb->getSvgElemDS())
            continue;
        MyMapDb& db = *layer->mapDb;
        MyDataStore& elems = *db.getSvgElemDS();
        for (const auto& place : layer->svgCircleElementV) {
            if (place->name.isEmpty() || place->latY == 0 || !elems.isValidRowDS(place->svg_elem_id))
                continue;
            const int n = place->svg_elem_id;
            const QString name =
                db.getSVGELEM_NAME() >= 0 ? elems.getStringValueAt(n, db.getSVGELEM_NAME()) : QString();
            const QString hu = hungarian && db.getSVGELEM_NAME_HU() >= 0
                                   ? elems.getStringValueAt(n, db.getSVGELEM_NAME_HU())
                                   : QString();
            // The marks that end a name are for the painting, not for reading.
            // A "$" in the expression ends the name as read.
            const QString shownName = SVGCircleElement::withoutMarks(name);
            const QString shownHu = SVGCircleElement::withoutMarks(hu);
            QString label;
            if (!shownHu.isEmpty() && matches(shownHu))
                label = shownHu + QStringLiteral(" (") + shownName + QLatin1Char(')');
            else if (!shownName.isEmpty() && matches(shownName))
                label = hu.isEmpty() ? shownName : shownHu + QStringLiteral(" (") + shownName + QLatin1Char(')');
            else
                continue;
            label += QStringLiteral(" / ") + layer->name;
            const int r = table->addRowWithNulls();
            table->setValueAt(false, r, QStringLiteral("VISIBLE"));
            table->setValueAt(label, r, QStringLiteral("TEXT"));
            table->setValueAt(QVariant::fromValue(layer), r, QStringLiteral("SVGDOC"));
            table->setValueAt(QVariant::fromValue(place), r, QStringLiteral("SVGCIRCLEELEMENT"));
            table->setValueAt(place->svg_elem_id, r, QStringLiteral("SVG_ELEM_ID"));
        }
    }
    return table;
}

void MyStackMapSubPanel::doSearch()
{
    const QString expression = searchEditText->getText();
    const auto table = searchPlaces(expression, mapInternalPanel->getSvgDocV(), oneChapterSVGDoc,
                                    MyLanguageUtil::getCurLanguageCode());
    // No on-screen keyboard covers the hits here, and the next name is typed
    // at once: the field keeps the focus (Escape still closes from it).
    searchDS = table;
    searchAdapter->removeAll();
    const int group = searchAdapter->addGroup(MyUtil::fordit2(QStringLiteral("Search_results")));
    for (int r = 0; r < table->getRowCount(); ++r) {
        const auto place = table->getValueAt(r, QStringLiteral("SVGCIRCLEELEMENT")).value<std::shared_ptr<SVGCircleElement>>();
        const QString text = table->getStringValueAt(r, QStringLiteral("TEXT"));
        // A tick asks for the hit in red on the map, so it starts from the row's
        // VISIBLE (off when found), not from where the place was last painted.
        const bool shown = table->getValueAt(r, QStringLiteral("VISIBLE")).toBool();
        searchAdapter->addChild(group, text,
                                MyMapExpandableListAdapter::makeRow(QVariant::fromValue(place), text, shown, r));
    }
    // A search that found nothing says so where the hits would be (a row without a place and so
    // without a tick).
    if (table->getRowCount() == 0 && !expression.isEmpty()) {
        const QString none = MyUtil::fordit2(QStringLiteral("Nothing_found"));
        searchAdapter->addChild(group, none, MyMapExpandableListAdapter::makeRow(QVariant(), none, false));
    }
    searchListView->expandAllGroups();
    if (lastDialog)
        lastDialog->setState([] {});
}
