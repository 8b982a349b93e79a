// The conversion between the HTML dialect and the editor's delta document,
// both ways: stored HTML into operations and back, and a delta (JSON, as the
// editor hands it over) into HTML.
#include "FuzzTarget.h"

#include "textstyle/MyQuillUtil.h"

#include <QJsonDocument>

#include <exception>

LV_FUZZ_TARGET(EditorConversion)
{
    try {
        const auto operations = MyQuillUtil::fromHtml(QString::fromUtf8(data));
        (void)MyQuillUtil::toHtml(operations);
    } catch (const std::exception&) {
    }
    const QJsonDocument json = QJsonDocument::fromJson(data);
    if (!json.isArray())
        return;
    QList<MyQuillUtil::Operation> operations;
    for (const QVariant& v : json.toVariant().toList())
        operations << v.toMap();
    try {
        (void)MyQuillUtil::toHtml(operations);
    } catch (const std::exception&) {
    }
}
