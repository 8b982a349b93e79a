/*
 * Turns a folder of module files into the tree a download client reads: packages, pictures, a
 * catalogue and a news feed. build() opens a module as a database to learn its code, type and
 * texts, closes it, then packs the raw file and draws two pictures. The relative paths in the
 * catalogue record also name the files under the site folder, so both come from one string. The
 * XML documents are written last, once the catalogue text is complete. A file or archive that
 * cannot be written ends the build with MyException, and what was written before stays on disk.
 */
#include "downloadsite/DownloadSiteBuilder.h"

#include "db/MyDb.h"
#include "db/MyDbFileModuleOpener.h"
#include "module/MyModule.h"
#include "util/MyException.h"
#include "util/MyUtilDate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <zip.h>

namespace {

// Ties a file suffix to the way the opener must read it. Several suffixes may share one kind, as
// "dic", "cmt" and "ebook" do.
struct Kind {
    const char* extension;
    MyDbModuleOpener::Kind kind;
};
const Kind kinds[] = {{"bbl", MyDbModuleOpener::Kind::Bible}, {"dic", MyDbModuleOpener::Kind::Dict},
                      {"cmt", MyDbModuleOpener::Kind::Dict},  {"ebook", MyDbModuleOpener::Kind::Dict},
                      {"ref", MyDbModuleOpener::Kind::Ref},   {"map", MyDbModuleOpener::Kind::Map},
                      {"audio", MyDbModuleOpener::Kind::Audio}, {"transl", MyDbModuleOpener::Kind::Trans}};

// Replaces the file with the bytes and creates missing parent folders first. The result of mkpath
// is not looked at, because a folder that could not be made shows up as a failing open; a short
// write counts as a failure too.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw MyException(QStringLiteral("Cannot write ") + path);
}

// Two database types go by another name in the catalogue; the rest pass through unchanged.
QString typeName(const QString& moduleType)
{
    if (moduleType == QLatin1String("STRONG"))
        return QStringLiteral("DICT");
    if (moduleType == QLatin1String("AUDIO"))
        return QStringLiteral("AUDIOBIBLE");
    return moduleType;
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

/// The code with places to break between its words: "StrongsGreek" may
/// go on two lines as "Strongs" and "Greek", never cut inside a word.
QString breakable(const QString& code)
{
    // The break is a zero-width space, invisible when drawn. It goes between lower and upper case,
    // between a letter and a digit, and after "_", "-" or ".": "Abc2Def_3" may break as "Abc",
    // "2", "Def_", "3". The letter-or-number test keeps a separator from getting a second break.
    QString text;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (i > 0) {
            const QChar before = code.at(i - 1);
            if ((before.isLower() && c.isUpper()) || (before.isLetter() != c.isLetter() && before.isLetterOrNumber() &&
                                                      c.isLetterOrNumber()))
                text += QChar(0x200B);
        }
        text += c;
        if (c == u'_' || c == u'-' || c == u'.')
            text += QChar(0x200B);
    }
    return text;
}

} // namespace

QImage DownloadSiteBuilder::picture(const QString& code, const QString& kind, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The kind is compared with the catalogue name "BIBLE", so callers pass the result of
    // typeName(), not the database's own type.
    image.fill(kind == QLatin1String("BIBLE") ? QColor(0x7a, 0x4b, 0x2a) : QColor(0x2a, 0x52, 0x7a));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    // The outline ends at pixel width - 4, which leaves three pixels of background on each side.
    painter.drawRect(3, 3, width - 7, height - 7);
    // The code stays inside the frame: the font shrinks until it fits, down
    // to a size still readable; a code longer still breaks anywhere.
    const QRect inside(6, 6, width - 12, height - 12);
    const QString text = breakable(code);
    QFont font = painter.font();
    font.setBold(true);
    // Not clipped: a code that still does not fit shows as such instead of being cut unseen.
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextDontClip;
    // A width of 170 starts at 28 pixels, a width of 55 at 9. The fit is tested before the lower
    // limit, so 7 pixels is still tried with whole words before the text may break anywhere.
    for (int size = qMax(9, width / 6);; --size) {
        font.setPixelSize(size);
        // Word wrap does not split a word that is too wide; the measured rectangle grows past the
        // frame instead, and that is how a bad fit is noticed.
        const QRect needed = QFontMetrics(font).boundingRect(inside, flags, text);
        if (needed.width() <= inside.width() && needed.height() <= inside.height())
            break;
        if (size <= 7) {
            flags = Qt::AlignCenter | Qt::TextWrapAnywhere | Qt::TextDontClip;
            break;
        }
    }
    painter.setFont(font);
    painter.drawText(inside, flags, text);
    // Painting has to end before the image is handed out, as the painter still refers to it.
    painter.end();
    return image;
}

void DownloadSiteBuilder::writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An earlier archive goes first, so that the new one holds the given entries and nothing else.
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw MyException(QStringLiteral("Cannot create ") + path);
    // libzip reads the sources when the archive is closed: keep the bytes until then.
    QList<QByteArray> keep;
    for (const auto& [name, bytes] : entries) {
        // The list shares the array's heap data, so the pointer given to libzip stays valid when
        // the list grows. The final 0 in the call below leaves freeing to this side.
        keep << bytes;
        zip_source_t* source = zip_source_buffer(archive, keep.last().constData(),
                                                 static_cast<zip_uint64_t>(keep.last().size()), 0);
        // libzip takes over the source when the entry is added; after a failure it still belongs
        // to the caller and must be freed here. A name given twice fails too, since overwriting is
        // not asked for.
        if (!source || zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_GUESS) < 0) {
            // Copied before the discard, because the error text belongs to the archive.
            const QString reason = QString::fromUtf8(zip_strerror(archive));
            zip_source_free(source);
            zip_discard(archive);
            throw MyException(QStringLiteral("Cannot add ") + name + QStringLiteral(" to ") + path +
                              QStringLiteral(": ") + reason);
        }
    }
    // The archive is written here, so a full disk shows up now and not while adding. A failed
    // close leaves the handle open, hence the discard.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw MyException(QStringLiteral("Cannot write ") + path);
    }
}

QStringList DownloadSiteBuilder::build(const QString& contentDir, const QString& siteDir)
{
    MyDbFileModuleOpener opener;
    QStringList codes;
    QString catalogue = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source>\n");
    // Taken once, so that the modules and the XML documents of one build carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList files = QDir(contentDir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        // The suffix is compared with its case: "x.bbl" is taken, "x.BBL" is passed over like a
        // file of unknown suffix.
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (info.suffix() == QLatin1String(k.extension))
                kind = &k;
        if (!kind)
            continue;
        // A file the opener gives no database for is left out of the site without ending the
        // build.
        const std::shared_ptr<MyDb> db = opener.open(kind->kind, info.filePath());
        if (!db)
            continue;
        const QString code = db->getDbModuleCode();
        const QString type = typeName(db->getDbModuleType());
        MyModule record(code);
        if (!record.isValid())
            record.title = db->getModuleName().isEmpty() ? code : db->getModuleName();
        record.setDbXMLtype(type);
        record.lang = db->getLanguage();
        // A module the built-in catalogue does not describe is described by its own text, so the
        // information screen has something to show before it is installed and after it is deleted.
        if (record.htmlDescription.isEmpty())
            record.htmlDescription = db->getLicenseText();
        // The two flags choose both the package name and the picture folder, and a module with
        // neither, a map for instance, counts as "Dict". A Bible with code ABC gets
        // "download/Bible-ABC.zip" and "download/module/bible_55x80/ABC.jpg".
        const QString kindWord = record.isBible ? QStringLiteral("Bible") : record.isCmt ? QStringLiteral("Commentary")
                                                                                          : QStringLiteral("Dict");
        record.downloadUrl = QStringLiteral("download/") + kindWord + QLatin1Char('-') + code + QStringLiteral(".zip");
        const QString folder = record.isBible ? QStringLiteral("bible") : record.isCmt ? QStringLiteral("cmt")
                                                                                        : QStringLiteral("dict");
        record.smallImageUrl = QStringLiteral("download/module/") + folder + QStringLiteral("_55x80/") + code +
                               QStringLiteral(".jpg");
        record.largeImageUrl = QStringLiteral("download/module/") + folder + QStringLiteral("_170x250/") + code +
                               QStringLiteral(".jpg");
        record.fileDate = Date::fromDateTime(now);
        // Cut to the full minute: 14:05:37 becomes 14:05:00.
        record.moduleDate = Date::fromDateTime(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
        // Closed before the same file is read as plain bytes for the package.
        db->close();

        QFile module(info.filePath());
        if (!module.open(QIODevice::ReadOnly))
            throw MyException(QStringLiteral("Cannot read ") + info.filePath());
        const QString zipPath = siteDir + QLatin1Char('/') + record.downloadUrl;
        writeZip(zipPath, {{info.fileName(), module.readAll()}});
        // Measures the finished package, so it must follow writeZip(). 2621440 bytes give "2.5
        // MB"; a package of 30000 bytes reads "0.0 MB".
        record.downloadSize = QString::number(QFileInfo(zipPath).size() / 1048576.0, 'f', 1) + QStringLiteral(" MB");
        writeFile(siteDir + QLatin1Char('/') + record.smallImageUrl, jpeg(picture(code, type, 55, 80)));
        writeFile(siteDir + QLatin1Char('/') + record.largeImageUrl, jpeg(picture(code, type, 170, 250)));
        // The record is turned into XML after its last field, the size, is set.
        catalogue += record.getModuleXML() + QStringLiteral("\n\n");
        codes << code;
    }
    catalogue += QStringLiteral("</source>\n");
    const QString module = siteDir + QStringLiteral("/download/module/");
    writeFile(module + QStringLiteral("lv_modules_all.xml"), catalogue.toUtf8());
    const QString date = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The start document points to the catalogue by a relative name, so both must stay in one
    // folder. main.cpp takes this path as the mark of an earlier site before it empties a filled
    // folder; a change here needs the same change there.
    writeFile(module + QStringLiteral("lv_modules.xml"),
              (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source>\n<module url=\"lv_modules_all.xml\" "
                              "date=\"") +
               date + QStringLiteral("\" />\n</source>\n"))
                  .toUtf8());
    writeFile(module + QStringLiteral("blogs.xml"),
              (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source>\n<blog url=\"blog_news.xml\" date=\"") +
               date + QStringLiteral("\" />\n</source>\n"))
                  .toUtf8());
    // The CDATA section keeps the paragraph markup as text for the reader instead of XML elements.
    writeFile(module + QStringLiteral("blog_news.xml"),
              (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<source>\n<blog>\n<code>local-site</code>\n"
                              "<title>Local download site</title>\n<subtitle>") +
               date +
               QStringLiteral("</subtitle>\n<text><![CDATA[<p>The modules of this site were packed from the program's "
                              "default content.</p>]]></text>\n</blog>\n</source>\n"))
                  .toUtf8());
    return codes;
}
