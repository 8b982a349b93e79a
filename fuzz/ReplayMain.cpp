// Replays every file of every harness's corpus through the harness, so the
// readers are checked against their corpora on every build. Each harness is
// one test named after it; a crash or a sanitizer report fails the program.
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fuzzsupport {
std::map<std::string, Target>& targets();
std::map<std::string, SeedMaker>& seedMakers();
}

namespace {

class Replay : public ::testing::Test {
public:
    Replay(std::string name, fuzzsupport::Target target) : m_name(std::move(name)), m_target(target) {}
    void TestBody() override
    {
        const QDir dir(QStringLiteral(LV_FUZZ_CORPUS_DIR "/") + QString::fromStdString(m_name));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty()) << "no seed corpus in " << dir.path().toStdString();
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            SCOPED_TRACE(name.toStdString());
            m_target(f.readAll());
        }
        const auto maker = fuzzsupport::seedMakers().find(m_name);
        if (maker != fuzzsupport::seedMakers().end()) {
            int n = 0;
            for (const QByteArray& seed : maker->second()) {
                SCOPED_TRACE("made seed " + std::to_string(n++));
                m_target(seed);
            }
        }
    }

private:
    std::string m_name;
    fuzzsupport::Target m_target;
};

} // namespace

/// Writes the made seeds of every harness into dir/<Name>/, for a fuzzing run.
int writeSeeds(const QString& dir)
{
    for (const auto& [name, maker] : fuzzsupport::seedMakers()) {
        const QString folder = dir + QLatin1Char('/') + QString::fromStdString(name);
        QDir().mkpath(folder);
        int n = 0;
        for (const QByteArray& seed : maker()) {
            QFile f(folder + QStringLiteral("/made-%1").arg(n++));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(seed) != seed.size())
                return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    fuzzsupport::ensureEnvironment();
    if (argc == 3 && qstrcmp(argv[1], "--write-seeds") == 0)
        return writeSeeds(QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    for (const auto& [name, target] : fuzzsupport::targets()) {
        const auto t = target;
        const std::string n = name;
        ::testing::RegisterTest("Corpus", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                                [n, t]() -> ::testing::Test* { return new Replay(n, t); });
    }
    return RUN_ALL_TESTS();
}
