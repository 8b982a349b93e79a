#pragma once
// One reader of outside bytes under test. Each harness file defines one
// target with LV_FUZZ_TARGET(Name) { ... } over `data`; built for libFuzzer
// it becomes that program's entry point, otherwise it registers itself with
// the corpus replay program.

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

using Target = void (*)(const QByteArray& data);
using SeedMaker = QList<QByteArray> (*)();

/// Makes the process ready for the readers once: the application object on
/// the offscreen platform, a private home and data folder, errors collected
/// instead of shown.
void ensureEnvironment();

/// Adds a target to the replay program's list; returns true.
bool registerTarget(const char* name, Target target);

/// Adds inputs made at run time (binary formats made by the module writer,
/// so that no binary is kept in the tree); returns true.
bool registerSeeds(const char* name, SeedMaker maker);

/// A file of the process's private folder, rewritten with bytes on each call.
QString writeScratchFile(const QString& name, const QByteArray& bytes);

/// Counts the errors the program reported while the target ran (dialogs it
/// would have shown); the harnesses use it only to keep the call alive.
int reportedErrors();

} // namespace fuzzsupport

#ifdef LV_FUZZ_LIBFUZZER
#define LV_FUZZ_ENTRY(Name)                                                                                     \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)                                    \
    {                                                                                                           \
        fuzzsupport::ensureEnvironment();                                                                       \
        lvFuzz##Name(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size))); \
        return 0;                                                                                               \
    }
#else
#define LV_FUZZ_ENTRY(Name) [[maybe_unused]] static const bool lvFuzzRegistered##Name = fuzzsupport::registerTarget(#Name, &lvFuzz##Name);
#endif

#define LV_FUZZ_TARGET(Name)                                                                                    \
    static void lvFuzz##Name(const QByteArray& data);                                                          \
    LV_FUZZ_ENTRY(Name)                                                                                         \
    static void lvFuzz##Name(const QByteArray& data)

#ifdef LV_FUZZ_LIBFUZZER
#define LV_FUZZ_SEEDS(Name) [[maybe_unused]] static QList<QByteArray> lvFuzzSeeds##Name()
#else
#define LV_FUZZ_SEEDS(Name)                                                                                     \
    static QList<QByteArray> lvFuzzSeeds##Name();                                                               \
    [[maybe_unused]] static const bool lvFuzzSeedsRegistered##Name =                                            \
        fuzzsupport::registerSeeds(#Name, &lvFuzzSeeds##Name);                                                   \
    static QList<QByteArray> lvFuzzSeeds##Name()
#endif
