#pragma once

#include "module/MyModuleBase.h"
#include "util/MyVector.h"

#include <QString>

#include <functional>
#include <memory>

class MyHtmlElement;

/// The catalogue record of one module: the base fields plus the kind flags.
/// Built from the built-in catalogue by code, read from a download site's
/// catalogue XML, or copied.
class MyModule : public MyModuleBase {
public:
    bool isBible = false;
    bool isDict = false;
    bool isCmt = false;
    bool isRef = false;
    bool isEbook = false;
    bool isAudioBible = false;
    bool isTransl = false;
    bool isMap = false;
    /// Not a kind: the module's text carries Strong numbers.
    bool isWithStrong = false;

    /// The built-in record of the code; without a code (or with the empty
    /// one) a Bible-kind record with empty texts.
    explicit MyModule(const QString& code = QString());
    ~MyModule() noexcept override = default;
    MyModule(const MyModule&) = default;
    MyModule& operator=(const MyModule&) = default;

    /// The defaults only: every text unset, every flag off, no lookup.
    static MyModule fromEmpty();
    /// A copy of every field, rowView and isSelected included.
    std::shared_ptr<MyModule> clone() const;
    QString toString() const { return moduleCode; }

    // ---- Texts for the user interface (Hungarian variants under "hu" only) ----
    QString getModuleNameWithAlt() const;
    /// Falls back to the module code when both short names are empty.
    QString getModuleShortNameWithAlt() const;
    QString getModuleDescriptionWithAlt() const;
    /// "hu" for a record with a Hungarian title under a Hungarian user
    /// interface, else the language, "en" when it is empty.
    QString getLangWithAlt() const;

    // ---- Kind ----
    /// "BIBLE", "DICT", ... from the first flag set; "" without kind.
    QString getDbXMLtype() const;
    /// Clears the eight kind flags and sets the one named exactly (after
    /// trimming); a null name changes nothing.
    void setDbXMLtype(const QString& type);
    /// Whether the registry lists this code among the installed modules of
    /// the record's kind.
    bool isModuleInstalled() const;

    /// The record as one catalogue XML "module" element.
    QString getModuleXML() const;

    /// The built-in lookup: start values, then the catalogue entry of the
    /// code (when there is one), then the address defaults.
    void myInit(const QString& code);
    /// The table of the lookup chain that holds the code ("myInit", ...
    /// "myInitMap"); null when no table does.
    static QString getCatalogueTable(const QString& code);
    /// Every code of the built-in catalogue, in table order.
    static MyVector<QString> getCatalogueCodes();

    // ---- Reading the XML form ----
    /// What a reader of catalogue XML decides from the surrounding program.
    struct XMLRules {
        /// Whether the value of this element applies (its lang, notLang,
        /// platform and notPlatform attributes); null: every value does.
        std::function<bool(const MyHtmlElement& element)> acceptValue;
        /// Whether a whole record with this platform / not-platform list is
        /// kept (one of the two is null); null: always.
        std::function<bool(const QString& platform, const QString& notPlatform)> platformOk;
        /// Whether a record needing this program version is kept; null: always.
        std::function<bool(const QString& minimumVersion)> versionOk;
    };
    /// One record per module element of text. A date that does not parse
    /// leaves that field unset; the rest of the text is still read.
    static MyVector<std::shared_ptr<MyModule>> readModuleXML(const QString& text, const XMLRules& rules);

    // ---- Type lists (each call returns a new list) ----
    static MyVector<QString> getBibleTypes();
    static MyVector<QString> getDictTypes();
    static MyVector<QString> getCmtTypes();
    static MyVector<QString> getEbookTypes();
    static MyVector<QString> getCrossrefTypes();
    static MyVector<QString> getAudioBibleTypes();
    static MyVector<QString> getTransTypes();
    static MyVector<QString> getMapTypes();
    /// The lists of the kinds switched on, Bibles first; the dictionaries
    /// switch covers dictionaries, commentaries and e-books.
    static MyVector<QString> getAllDownloadableModuleTypes(bool bibles = true, bool dicts = true, bool refs = true,
                                                           bool audio = true, bool transl = true, bool maps = true);
    /// The downloadable codes (audio never) whose record language is language.
    static MyVector<QString> getAllDownloadableModuleTypesFromLang(const QString& language, bool bibles, bool dicts,
                                                                   bool refs, bool transl, bool maps);
    /// The modules to offer for the main language, less the installed ones,
    /// plus installed ones with a newer file. siteModules: the current
    /// download site's records (null or empty: the built-in ones are tested).
    static MyVector<QString> getRecommendedModuleTypes(const MyVector<std::shared_ptr<MyModule>>* siteModules,
                                                       bool bibles, bool dicts, bool refs, bool transl, bool maps);
    /// The display name of a language code in the user-interface language
    /// (English for a language the table has no name in); "" for a code it
    /// does not know.
    static QString getLangFordit(const QString& languageCode);

    /// The web site in front of the relative picture names ("https://host").
    static inline QString imageSiteAddress = QStringLiteral("https://www.lumenverse.org");

private:
    struct EmptyTag {};
    explicit MyModule(EmptyTag) { setDefaults(); }
    void setDefaults();
    void applyEndDefaults();
};
