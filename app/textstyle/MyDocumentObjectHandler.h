#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QTextDocument;

/// Draws the embedded spans of styled documents inside a QTextDocument:
/// raised and lowered runs and pictures, each one object character.
class MyDocumentObjectHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    static constexpr int ObjectType = QTextFormat::UserObject + 0x4c56;
    /// The span (std::shared_ptr<const MyDocumentSpan>) an object character stands for.
    static constexpr int SpanProperty = QTextFormat::UserProperty + 0x4c56;

    /// Registers the handler with the document's layout, once per document.
    static void install(QTextDocument* document);

    QSizeF intrinsicSize(QTextDocument* document, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int posInDocument,
                    const QTextFormat& format) override;
};
