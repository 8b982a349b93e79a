#pragma once

#include "util/Date.h"

#include <QString>

#include <memory>
#include <optional>

class View;

/// The catalogue fields of one downloadable module, keyed by its module code.
/// A null text is a value that was never set; the empty text is a value that
/// was set empty (the XML form writes the two differently).
///
/// A plain value record with no state of its own to guard: the catalogue
/// readers fill it, the download screens and the local site read and change
/// it, and clone copies it whole, so its fields are public on purpose.
class MyModuleBase {
public:
    virtual ~MyModuleBase() noexcept = default;

    QString moduleCode;
    QString moduleShortName;
    QString moduleShortNameHu;
    QString title;
    QString titleHu;
    QString version;
    /// Dotted, "3.6.0".
    QString minimumProgramVersion;
    QString minimumProgramVersionAndroid;
    /// An HTML fragment.
    QString htmlDescription;
    QString htmlDescriptionHu;
    /// ISO 639 code of the content; the XML element is "language".
    QString lang;
    /// A full http(s) address, or a path on the download host ("download/Dict-NASEC.zip").
    QString downloadUrl;
    /// A display text ("6.0 MB"), never a number.
    QString downloadSize;
    /// Only its date part counts.
    std::optional<Date> fileDate;
    QString fileSize;
    std::optional<Date> moduleDate;
    int recommended = 0;
    int downloadOrder = 0;
    QString topic;
    QString author;
    QString publisher;
    QString christiangroup;
    QString smallImageUrl;
    QString largeImageUrl;
    /// The list row that shows the record; only the download screens use it.
    std::shared_ptr<View> rowView;
    /// The check state in the recommended-downloads list.
    std::optional<bool> isSelected;

    /// True when the title is neither null nor empty.
    bool isValid() const;
    /// Whether the catalogue offers a newer file than the installed module's.
    /// For "SZPA" the record first takes the later of its own and the
    /// built-in file date.
    bool isThereANewerOne();
};
