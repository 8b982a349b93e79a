#pragma once

#include <QIcon>
#include <QMetaType>
#include <QString>
#include <QTextCharFormat>

#include <memory>
#include <optional>

/// One inline span of a styled document: a run of text in the style it sets
/// (everything else inherited from the view), or an embedded element that
/// counts as one position (a raised or lowered run, a picture).
class MyDocumentSpan {
public:
    enum class Kind { Text, Superscript, Subscript, Picture };

    Kind kind = Kind::Text;
    /// The run's text; for a raised or lowered run the text drawn inside it.
    QString text;

    // The style: only what the run sets.
    QString family;
    std::optional<double> size;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeThrough = false;
    /// Opaque where the run set an alpha of 0.
    std::optional<quint32> color;
    std::optional<quint32> background;

    /// Raised (positive) or lowered (negative) logical pixels of an embedded run
    /// from the HTML reader; 0 puts a superscript at the top and a subscript
    /// at the bottom of the line.
    double baselineShift = 0;

    // A picture: the image, or the network address it is loaded from.
    QIcon image;
    QString imageUrl;
    std::optional<double> imageWidth;
    std::optional<double> imageHeight;
    double imageMargin = 4;

    /// The href of a link run (the reader's anchors); null when none.
    QString linkAddress;
    /// A tap on the run opens linkAddress in the browser.
    bool opensLink = false;

    /// The position handed to the document's hover callbacks; -1 when the run has none.
    int hoverPosition = -1;
    bool hasHover = false;

    /// The number of positions the span takes.
    int length() const { return kind == Kind::Text ? static_cast<int>(text.size()) : 1; }
    bool isEmbedded() const { return kind != Kind::Text; }
    /// The style as a character format (sizes in pixels).
    QTextCharFormat charFormat() const;
};

Q_DECLARE_METATYPE(std::shared_ptr<const MyDocumentSpan>)
