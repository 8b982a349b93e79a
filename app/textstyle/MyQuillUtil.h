#pragma once

#include "textstyle/MyDocumentMarkBase.h"
#include "textstyle/MySpanDocument.h"
#include "textstyle/MySpanMark.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class MyHtmlElement;
class StringBuilder;

/// Converts between the program's HTML dialect and the rich-text editor's
/// document: a list of insert operations, each a map with "insert" (the
/// text) and "attributes" (only when some apply).
class MyQuillUtil {
public:
    using Operation = QVariantMap;

    QList<Operation> operationList;
    QList<MySpanDocument> mySpanV;
    QString lastText;
    QString curText;
    int curPos = 0;
    QList<MySpanMark> spanMarkV;
    /// The text so far ends with the line feed of a "br" element.
    bool endsWithLineBreak = false;

    static QList<Operation> fromHtml(const QString& html);
    QList<Operation> fromHtmlFull(const QString& html);
    static QString toHtml(const QList<Operation>& operations);
    /// Appends one operation's HTML.
    static void withinHtml(StringBuilder& buffer, const Operation& operation);
    /// Whether the document's last line, the one its closing line feed ends, is empty
    /// (and not an aligned or header line) while a line comes before it.
    static bool endsWithEmptyLine(const QList<Operation>& operations);

    /// The editor size of an HTML size: program font size + size - 12.
    static QString toQuillZoomedFontSize(int htmlSize);
    /// The HTML size of an editor size (a number or a text).
    static QString fromQuillToHtmlFontSize(const QVariant& editorSize);

private:
    void addHtml(const MyHtmlElement& element);
    void startHtmlTag(std::shared_ptr<MyDocumentMarkBase> mark);
    void endHtmlTag(MyDocumentMarkBase::Kind kind);
    void startFont(const MyHtmlElement& element);
    void endFont();
    void startA(const MyHtmlElement& element);
    void startNameA(const MyHtmlElement& element);
    void endA();
    void endNameA();
    void handleP();
    void handleBr();
    void addSpanMark(std::shared_ptr<MyDocumentMarkBase> mark, int position);
    MySpanMark* getLastSpanMark(MyDocumentMarkBase::Kind kind);
    bool getAndRemoveLastSpanMark(MyDocumentMarkBase::Kind kind);
    void flushLastText();
    void addCurTextWithTextStyle();
};
