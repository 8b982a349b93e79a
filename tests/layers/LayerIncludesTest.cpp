// Every #include of app/ runs from a layer to the same or a lower one. The
// layers and their folders are read from layers.txt beside this file, the
// same list the build splits the library by.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The parsed list: layer names from the lowest to the highest, and two lookups that give one of
// those names for a folder or a file. parseLayers fills the lookups even when it also adds errors,
// so a caller that needs a valid list looks at errors first.
struct Layers {
    QStringList order;
    QHash<QString, QString> ofFolder;
    /// Path without extension -> layer, for files filed under another layer's folder.
    QHash<QString, QString> ofFile;
    QStringList errors;

    // The position in the list, so a larger number is a higher layer. An empty or unknown name
    // gives -1, which is below every listed layer.
    int rank(const QString& layer) const { return order.indexOf(layer); }

    /// The layer of a path relative to app/; empty when its folder is in no layer.
    QString of(const QString& path) const
    {
        // A dot counts as the start of an extension only when it comes after the last slash. In
        // "a.b/c" the dot is at 1 and the slash at 3, so the path is kept whole.
        const int dot = path.lastIndexOf(u'.');
        const QString stem = dot > path.lastIndexOf(u'/') ? path.left(dot) : path;
        // File entries are asked before folders, because an entry exists to overrule the layer of
        // the folder the file lies in.
        if (const auto it = ofFile.constFind(stem); it != ofFile.constEnd())
            return *it;
        // Only the first folder decides, so "bible/sub/X.h" belongs to the layer of bible. A path
        // without a slash is looked up under its whole name, extension included.
        return ofFolder.value(path.section(u'/', 0, 0));
    }
};

// The order of the layer lines in the text becomes the order of the layers. A bad line does not
// end the parsing: each one adds its own error with its line number counted from 1, so a single
// run reports them all.
Layers parseLayers(const QString& text)
{
    static const QRegularExpression layerLine(QStringLiteral("^layer ([a-z]+):(.*)$"));
    // The \\S after the colon demands at least one character of reason. "file bible/VerseParam
    // engine:" therefore matches neither pattern and ends up among the errors.
    static const QRegularExpression fileLine(QStringLiteral("^file (\\S+) ([a-z]+): *\\S.*$"));
    Layers layers;
    // Layer names used by file entries are kept with their line numbers and checked after the
    // loop, since an entry may stand above the line that declares its layer.
    QList<std::pair<int, QString>> fileLayers;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also drops a carriage return at the line's end, which would otherwise become
        // part of the last folder name.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (const auto m = layerLine.match(line); m.hasMatch()) {
            layers.order << m.captured(1);
            for (const QString& folder : m.captured(2).split(u' ', Qt::SkipEmptyParts)) {
                // This has to be asked before the insert, which replaces an earlier value without
                // a word. The later line wins in the lookup, and the error tells that there were
                // two.
                if (layers.ofFolder.contains(folder))
                    layers.errors << QStringLiteral("line %1: folder %2 is in two layers").arg(i + 1).arg(folder);
                layers.ofFolder.insert(folder, m.captured(1));
            }
        } else if (const auto f = fileLine.match(line); f.hasMatch()) {
            layers.ofFile.insert(f.captured(1), f.captured(2));
            fileLayers.append({i + 1, f.captured(2)});
        } else {
            // A file entry without its reason is refused too: each exception says why.
            layers.errors << QStringLiteral("line %1: not a layer or file entry: %2").arg(i + 1).arg(line);
        }
    }
    // By now order is complete, so a name not found here is declared nowhere in the text. These
    // errors follow those of the loop, whatever their line numbers.
    for (const auto& [line, layer] : fileLayers)
        if (!layers.order.contains(layer))
            layers.errors << QStringLiteral("line %1: no layer named %2").arg(line).arg(layer);
    return layers;
}

/// The includes of one file that reach a higher layer, as "app/PATH:LINE: ..." texts.
QStringList upwardIncludes(const Layers& layers, const QString& path, const QString& text)
{
    // Only quoted includes match, with blanks allowed around the hash sign. An include in angle
    // brackets does not match, nor does a line that begins with a comment sign.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
    QStringList found;
    // The caller makes sure the file has a layer. With an empty one its rank would be -1, and an
    // include of the lowest layer would count as upward too.
    const QString from = layers.of(path);
    // Everything before the file name, with the slash kept: "util/MyUtil.cpp" gives "util/". A
    // file directly in app/ gives an empty folder.
    const QString folder = path.contains(u'/') ? path.section(u'/', 0, -2) + u'/' : QString();
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const auto m = include.match(lines[i]);
        if (!m.hasMatch())
            continue;
        QString target = m.captured(1);
        // A bare name or one starting with "../" is taken from the folder of the including file.
        // From util/, "../bible/MyBiblePanel.h" becomes "util/../bible/MyBiblePanel.h" and is
        // cleaned to "bible/MyBiblePanel.h". Other names are read as relative to app/ already.
        if (!target.contains(u'/') || target.startsWith(QLatin1String("../")))
            target = QDir::cleanPath(folder + target);
        const QString to = layers.of(target);
        // A target without a layer, such as "qcoro/qcorotask.h", is not a file of app/ and is
        // passed over. The comparison is strict, so includes within one layer are fine. The
        // message quotes the include as written, not the resolved path.
        if (!to.isEmpty() && layers.rank(to) > layers.rank(from))
            found << QStringLiteral("app/%1:%2: the %3 layer includes %4 of the %5 layer")
                         .arg(path)
                         .arg(i + 1)
                         .arg(from, m.captured(1), to);
    }
    return found;
}

QString readText(const QString& path)
{
    // A file that cannot be opened reads as empty text. For the layer list this means no layers at
    // all, which the check on the number of layers then catches.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

const QString kApp = QStringLiteral(LUMENVERSE_SOURCE_DIR "/app");

Layers realLayers() { return parseLayers(readText(QStringLiteral(LUMENVERSE_SOURCE_DIR "/tests/layers/layers.txt"))); }

/// Every source of app/, relative to it.
QStringList appSources()
{
    QStringList files;
    QDirIterator it(kApp, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(kApp).relativeFilePath(it.next());
    // The directory iterator promises no order, so sorting keeps the failure report the same from
    // run to run.
    files.sort();
    return files;
}

const Layers& fixture()
{
    // A small list of its own keeps the cases below independent of layers.txt. It has a file entry
    // in each direction: VerseParam is moved down from screens to engine, and Dialogs up from
    // engine to views.
    static const Layers layers = parseLayers(QStringLiteral("# lowest first\n"
                                                            "layer engine: util db\n"
                                                            "layer views: uiutil\n"
                                                            "layer screens: bible stackpanel\n"
                                                            "file bible/VerseParam engine: a value the db returns\n"
                                                            "file util/Dialogs views: shows dialogs\n"));
    return layers;
}

TEST(LayerIncludes, NoFileOfAppIncludesAHigherLayer)
{
    const Layers layers = realLayers();
    // This ends the test at once, since verdicts drawn from a faulty list would mislead.
    ASSERT_TRUE(layers.errors.isEmpty()) << layers.errors.join(u'\n').toStdString();
    // With fewer than two layers no include could go upward, and the test would pass without
    // having checked anything.
    ASSERT_GE(layers.order.size(), 2);
    QStringList found;
    const QStringList files = appSources();
    ASSERT_FALSE(files.isEmpty()) << kApp.toStdString();
    for (const QString& path : files) {
        // A file without a layer is reported once and skipped. Its rank of -1 would otherwise turn
        // each include of a listed folder into a finding.
        if (layers.of(path).isEmpty()) {
            found << QStringLiteral("app/%1: its folder is in no layer").arg(path);
            continue;
        }
        found << upwardIncludes(layers, path, readText(kApp + u'/' + path));
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(LayerIncludes, TheLayerListNamesWhatIsThere)
{
    const Layers layers = realLayers();
    QStringList stale;
    for (auto it = layers.ofFolder.constBegin(); it != layers.ofFolder.constEnd(); ++it)
        if (!QDir(kApp + u'/' + it.key()).exists())
            stale << QStringLiteral("folder %1").arg(it.key());
    // Keys carry no extension, so either a header or a source is enough for an entry to count as
    // present. An entry that gives the same layer as its folder changes nothing and is reported as
    // stale as well.
    for (auto it = layers.ofFile.constBegin(); it != layers.ofFile.constEnd(); ++it)
        if (!QFile::exists(kApp + u'/' + it.key() + QStringLiteral(".h")) &&
            !QFile::exists(kApp + u'/' + it.key() + QStringLiteral(".cpp")))
            stale << QStringLiteral("file %1").arg(it.key());
        else if (layers.ofFolder.value(it.key().section(u'/', 0, 0)) == it.value())
            stale << QStringLiteral("file %1 is in its folder's layer already").arg(it.key());
    EXPECT_TRUE(stale.isEmpty()) << stale.join(u'\n').toStdString();
}

TEST(LayerIncludes, UpwardIncludesAreFoundWithFileAndLine)
{
    struct Case {
        const char* name;
        const char* path;
        const char* text;
        QStringList expected;
    };
    // The expected texts hold line numbers counted from 1: in "up two layers" the include is the
    // third line of the text, hence "MyUtil.cpp:3".
    const Case cases[] = {
        {"down and sideways", "uiutil/MyDialog.cpp",
         "#include \"uiutil/MyDialog.h\"\n#include \"util/MyUtil.h\"\n#include \"db/MyDb.h\"\n", {}},
        {"up two layers", "util/MyUtil.cpp", "// why\n#include \"util/MyUtil.h\"\n  #  include \"stackpanel/MyNavigator.h\"\n",
         {"app/util/MyUtil.cpp:3: the engine layer includes stackpanel/MyNavigator.h of the screens layer"}},
        {"up one layer, every one named", "db/MyDb.cpp", "#include \"uiutil/A.h\"\n#include \"uiutil/B.h\"\n",
         {"app/db/MyDb.cpp:1: the engine layer includes uiutil/A.h of the views layer",
          "app/db/MyDb.cpp:2: the engine layer includes uiutil/B.h of the views layer"}},
        {"a lower file in a higher folder", "db/MyBibleDb.h", "#include \"bible/VerseParam.h\"\n", {}},
        {"a higher file in a lower folder", "db/MyDb.cpp", "#include \"util/Dialogs.h\"\n",
         {"app/db/MyDb.cpp:1: the engine layer includes util/Dialogs.h of the views layer"}},
        {"the higher file itself may reach its layer", "util/Dialogs.cpp", "#include \"uiutil/MyAlert.h\"\n", {}},
        {"a lower file may not reach its folder's layer", "bible/VerseParam.cpp", "#include \"bible/MyBiblePanel.h\"\n",
         {"app/bible/VerseParam.cpp:1: the engine layer includes bible/MyBiblePanel.h of the screens layer"}},
        {"a name without folder is its own folder's", "util/MyUtil.cpp", "#include \"Dialogs.h\"\n",
         {"app/util/MyUtil.cpp:1: the engine layer includes Dialogs.h of the views layer"}},
        {"a relative path is resolved", "util/MyUtil.cpp", "#include \"../bible/MyBiblePanel.h\"\n",
         {"app/util/MyUtil.cpp:1: the engine layer includes ../bible/MyBiblePanel.h of the screens layer"}},
        {"system headers and other folders are not ours", "util/MyUtil.cpp",
         "#include <QWidget>\n#include \"qcoro/qcorotask.h\"\n#include <bible/MyBiblePanel.h>\n", {}},
        {"commented-out includes do not count", "util/MyUtil.cpp", "// #include \"bible/MyBiblePanel.h\"\n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upwardIncludes(fixture(), QString::fromUtf8(c.path), QString::fromUtf8(c.text)), c.expected)
            << c.name;
}

TEST(LayerIncludes, AMalformedLayerListIsRefused)
{
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // Each text holds exactly one mistake, because the whole list of errors is compared and a
    // second entry would fail the case.
    const Case cases[] = {
        {"a folder in two layers", "layer engine: util\nlayer screens: bible util\n",
         "line 2: folder util is in two layers"},
        {"a file entry without its reason", "layer engine: util\nfile bible/VerseParam engine:\n",
         "line 2: not a layer or file entry: file bible/VerseParam engine:"},
        {"a file in an unknown layer", "layer engine: util\nfile bible/VerseParam base: a value\n",
         "line 2: no layer named base"},
        {"a stray line", "layer engine: util\nengine util\n", "line 2: not a layer or file entry: engine util"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseLayers(QString::fromUtf8(c.text)).errors, QStringList{QString::fromUtf8(c.error)}) << c.name;
    // The shared fixture must itself parse without errors, or the cases that use it would prove
    // little.
    EXPECT_TRUE(fixture().errors.isEmpty()) << fixture().errors.join(u'\n').toStdString();
}

} // namespace
