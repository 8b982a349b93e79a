#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace content {

/// What a SWORD module's .conf says about it, in the conf's own words.
/// A field the conf lacks is empty.
struct ModuleInfo {
    QString name;                 ///< the section name, e.g. "engKJV2006eb"; mod2imp's argument
    QString abbreviation;         ///< "Abbreviation", e.g. "KJV"
    QString description;          ///< "Description", e.g. "King James Version"
    QString language;             ///< "Lang", e.g. "en"
    QString sourceType;           ///< "SourceType": "OSIS", "TEI", "ThML", "GBF"
    QString driver;               ///< "ModDrv" as written, e.g. "zText"
    QString dataPath;             ///< "DataPath", relative to the library root
    QString encoding;             ///< "Encoding"
    QString versification;        ///< "Versification"
    QString category;             ///< "Category"
    QString version;              ///< "Version"
    QString about;                ///< "About", its RTF breaks turned into line feeds
    QString copyright;            ///< "Copyright"
    QString shortCopyright;       ///< "ShortCopyright"
    QString copyrightNotes;       ///< "CopyrightNotes"
    QString distributionLicense;  ///< "DistributionLicense"
    QString textSource;           ///< "TextSource"
    QStringList features;         ///< every "Feature" value, e.g. "StrongsNumbers", "HebrewDef"
    QList<QPair<QString, QString>> entries;  ///< every key=value line, in order, values as written
    QString confPath;             ///< the file it was read from

    /// The short code a reader knows the module by: the abbreviation, else the section name.
    QString code() const { return abbreviation.isEmpty() ? name : abbreviation; }
    /// The licence statements of the conf ("DistributionLicense", "Copyright",
    /// "CopyrightNotes"), one a line, repeats left out.
    QString licenceText() const;
    /// What a reader is told about the module, as HTML: the "About" text
    /// (its line feeds as breaks), then the licence statements.
    QString informationText() const;
    bool hasFeature(const QString& feature) const { return features.contains(feature); }
};

} // namespace content
