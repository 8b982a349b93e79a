/*
 * Plays audio files through a player owned by each object, and speech through two engines shared
 * by the whole process. playMp3File and speakTTS each start their output and then a poller that
 * watches for its end, cancelling the previous poller of that kind first. stopFlag and pauseFlag
 * hold the requested state: stopping and pausing set them, while the start methods clear them,
 * wait for the owner's startPlayPlus and check stopFlag again before going on. What to play next
 * is left to the owner, reached through playNextPlus.
 */
#include "mp3/MyPlayMp3.h"

#include "mp3/CheckMediaPlayerCompletedThread.h"
#include "mp3/CheckTTSCompletedThread.h"
#include "mp3/MyPlayMp3Interface.h"

#include "entry/Native.h"
#include "util/MyException.h"
#include "util/MyTimer.h"
#include "util/MyUtil.h"
#include "util/MyUtilString.h"

#include <QCoreApplication>
#include <QPointer>

#include <optional>

namespace {

/// Speech is shared by every player of the process.
struct SharedSpeech {
    // These pointers turn null by themselves when an engine is destroyed, so code that uses them
    // tests for null instead of tracking deletion.
    QPointer<native::SpeechEngine> engine1;
    QPointer<native::SpeechEngine> engine2;
    // No value means the engine has not been given a language yet; initTTS uses this to decide
    // which engine a new language goes to.
    std::optional<QString> language1;
    std::optional<QString> language2;
    // The engine picked by the latest initTTS; speakTTS and stopSpeech act on it.
    QPointer<native::SpeechEngine> current;
    bool speaking = false;
    /// The service the handles came from: a new one (tests) makes them anew.
    native::SpeechService* service = nullptr;
};

SharedSpeech& shared()
{
    static SharedSpeech s;
    return s;
}

/// The code with a deprecated language part replaced by its current one.
QString normalizedLanguage(const QString& code)
{
    static const QHash<QString, QString> deprecated{
        {QStringLiteral("iw"), QStringLiteral("he")}, {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")}};
    // Only the part before the first dash or underscore is looked up, ignoring case: "iw-IL"
    // becomes "he" plus "-IL", while "en_US" comes back unchanged. A code without a separator is
    // looked up whole.
    qsizetype end = 0;
    while (end < code.size() && code[end] != QLatin1Char('-') && code[end] != QLatin1Char('_'))
        ++end;
    const QString language = code.left(end);
    const auto it = deprecated.constFind(language.toLower());
    if (it == deprecated.constEnd())
        return code;
    return *it + code.mid(end);
}

native::SpeechEngine* makeEngine(native::SpeechService* service)
{
    // A missing service and a service that returns no engine end in the same exception, which
    // createTTS reports.
    std::unique_ptr<native::SpeechEngine> engine = service ? service->createEngine() : nullptr;
    if (!engine)
        throw MyException(QStringLiteral("The speech generator cannot be started."));
    native::SpeechEngine* e = engine.release();
    // Kept until the process ends; the application deletes it with itself.
    e->setParent(QCoreApplication::instance());
    // Both engines write the same flag, and it turns true only when an engine reports its start,
    // not when speak is called. The engine is also the context object, so the connections end with
    // it.
    QObject::connect(e, &native::SpeechEngine::started, e, [] { shared().speaking = true; });
    QObject::connect(e, &native::SpeechEngine::completed, e, [] { shared().speaking = false; });
    return e;
}

} // namespace

bool MyPlayMp3::saidNoAudioOutput()
{
    native::AudioPlayerService* service = Native::audioPlayer();
    // Without a player service the answer is false, so callers carry on; true means the user has
    // been told and the caller should give up.
    if (!service || service->hasAudioOutput())
        return false;
    MyUtil::myToast(MyUtil::fordit2(QStringLiteral("No_audio_output_is_available_")), false);
    return true;
}

MyPlayMp3::MyPlayMp3(MyPlayMp3Interface* owner) : myPlayMp3Interface(owner)
{
    // A failure is reported and not passed on, which leaves the object usable for speech with a
    // null mediaPlayer. That is why the other methods test it before use.
    try {
        native::AudioPlayerService* service = Native::audioPlayer();
        if (service)
            mediaPlayer = service->createPlayer();
        if (!mediaPlayer)
            throw MyException(QStringLiteral("The audio player cannot be started."));
        // A damaged file fails only once the platform reads it; the poller then moves on.
        QObject::connect(mediaPlayer.get(), &native::AudioPlayer::errorOccurred, mediaPlayer.get(),
                         [this](const QString& message) {
                             MyUtil::msgError(MyException(QStringLiteral("The audio file cannot be played: ") +
                                                          lastFile + QStringLiteral("\n\n") + message));
                         });
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    createTTS();
}

MyPlayMp3::~MyPlayMp3() noexcept
{
    // Both pollers were handed a pointer to this object, so they are told to cancel before it goes
    // away.
    cancelAudioPoller();
    cancelSpeechPoller();
    cancelPositionTimer();
}

void MyPlayMp3::createTTS()
{
    SharedSpeech& s = shared();
    native::SpeechService* service = Native::speech();
    // Engines of another service are dropped together with their remembered languages. The service
    // is recorded only afterwards, because releaseTTS resets the whole shared state, this field
    // included.
    if (s.service != service && (s.engine1 || s.engine2))
        releaseTTS();
    s.service = service;
    // The engines are made independently, so a failure of one leaves the other usable, and a
    // missing one is tried again the next time a player is constructed.
    if (!s.engine1) {
        try {
            s.engine1 = makeEngine(service);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }
    if (!s.engine2) {
        try {
            s.engine2 = makeEngine(service);
        } catch (...) {
            MyUtil::msgError(std::current_exception());
        }
    }
}

void MyPlayMp3::releaseTTS()
{
    SharedSpeech& s = shared();
    // Deleting a null pointer does nothing, so this also works with one engine or none. The reset
    // then forgets the languages, the current engine and the speaking flag.
    delete s.engine1.data();
    delete s.engine2.data();
    s = SharedSpeech();
}

bool MyPlayMp3::isSpeaking() { return shared().speaking; }

// ---------------------------------------------------------------- files

QCoro::Task<> MyPlayMp3::playMp3File(QString path, qint64 startMs, qint64 endMs, bool continueFlag)
{
    try {
        if (mediaPlayer && mediaPlayer->isPlaying())
            mediaPlayer->stop();
        lastFile = path;
        stoppedInsideTheFile = false;
        lastPosition = -1;
        cancelAudioPoller();
        if (mediaPlayer) {
            // Continuing resumes the source already loaded and uses neither path nor startMs for
            // the player. Otherwise the file is loaded and the seek comes before resume, so that
            // with startMs 12000 playback is asked to begin twelve seconds in and not at the
            // start.
            if (continueFlag) {
                mediaPlayer->resume();
            } else {
                try {
                    mediaPlayer->release();
                } catch (...) {
                    // Nothing to release is no reason not to play.
                }
                if (!mediaPlayer->setSource(path))
                    throw MyException(QStringLiteral("The audio file cannot be played: ") + path);
                mediaPlayer->seek(startMs);
                mediaPlayer->resume();
            }
        }
    } catch (...) {
        MyUtil::msgError(std::current_exception());
        // A file that failed to load ends here, before a poller or timer is started for it.
        co_return;
    }
    try {
        cancelAudioPoller();
        // The player is not told about endMs; only the poller gets it. The poller is stored before
        // it is started, so that cancelAudioPoller can reach it from the first moment.
        auto poller = std::make_shared<CheckMediaPlayerCompletedThread>(this, endMs);
        checkMediaPlayerCompletedThread = poller;
        MyUtil::launch(poller->start());
        cancelPositionTimer();
        startPositionTimer();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyPlayMp3::startPositionTimer()
{
    positionTimer = std::make_unique<MyTimer>();
    // The owner is copied so that the timer's callback does not touch this object. The owner has
    // to live until cancelPositionTimer has run.
    MyPlayMp3Interface* owner = myPlayMp3Interface;
    positionTimer->schedule([owner] {
        if (owner)
            MyUtil::launch(owner->readingSeekBarElapsedTimeUpdate());
    });
}

void MyPlayMp3::cancelPositionTimer()
{
    if (positionTimer)
        positionTimer->cancel();
    positionTimer.reset();
}

void MyPlayMp3::cancelAudioPoller()
{
    // Resetting only drops this object's reference, and a running poller may be held elsewhere, so
    // the flag has to be set first.
    if (checkMediaPlayerCompletedThread)
        checkMediaPlayerCompletedThread->cancel = true;
    checkMediaPlayerCompletedThread.reset();
}

void MyPlayMp3::cancelSpeechPoller()
{
    if (checkTTSCompletedThread)
        checkTTSCompletedThread->cancel = true;
    // isPlaying counts a stored speech poller as playing, so clearing the pointer also ends that
    // state.
    checkTTSCompletedThread.reset();
}

// ---------------------------------------------------------------- speech

QCoro::Task<bool> MyPlayMp3::isLanguageAvailable(QString language)
{
    // Engine 1 answers for both engines, so without it no language counts as available, even if
    // engine 2 exists.
    native::SpeechEngine* engine = shared().engine1;
    if (!engine)
        co_return false;
    const QStringList names = engine->languages();
    auto forms = [](const QString& name) {
        // Names are compared with either separator: "pt-BR" is also tried as "pt_BR", and the
        // other way round.
        QString underscore = name;
        QString dash = name;
        underscore.replace(QLatin1Char('-'), QLatin1Char('_'));
        dash.replace(QLatin1Char('_'), QLatin1Char('-'));
        return QStringList{name, underscore, dash};
    };
    const QString lower = language.toLower();
    // The first pass wants the whole name and ignores case. The second accepts a beginning but
    // minds case, so "en" finds "en-US" while "EN" does not. An empty language would match any
    // name there; speakTTS turns it away beforehand.
    for (const QString& name : names)
        for (const QString& form : forms(name))
            if (form.toLower() == lower)
                co_return true;
    for (const QString& name : names)
        for (const QString& form : forms(name))
            if (form.startsWith(language))
                co_return true;
    co_return false;
}

QCoro::Task<bool> MyPlayMp3::initTTS(QString language)
{
    // A bare "en" is replaced by the first of these forms that is available. If none is, it stays
    // as given and the check further down decides.
    if (language.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0) {
        for (const QString& candidate : {QStringLiteral("en-US"), QStringLiteral("en-UK"), QStringLiteral("EN")}) {
            if (co_await isLanguageAvailable(candidate)) {
                language = candidate;
                break;
            }
        }
    }
    SharedSpeech& s = shared();
    // Both sides are normalized, so a request for "iw" finds the engine already set to "he" and
    // needs no second one.
    const QString wanted = normalizedLanguage(language);
    if (s.language1 && normalizedLanguage(*s.language1) == wanted) {
        s.current = s.engine1;
        co_return true;
    }
    if (s.language2 && normalizedLanguage(*s.language2) == wanted) {
        s.current = s.engine2;
        co_return true;
    }
    // Engine 1 keeps the first language for good; engine 2 takes each further one in turn.
    const bool first = !s.language1.has_value();
    // Asked for "hu", "en-US" and "de" in turn, engine 1 gets "hu", engine 2 gets "en-US" and then
    // "de". A later "hu" returns early with engine 1, while "en-US" has to be set on engine 2
    // again.
    native::SpeechEngine* slot = first ? s.engine1.data() : s.engine2.data();
    s.current = slot;
    if (!(co_await isLanguageAvailable(language)) || !slot || !slot->setLanguage(language)) {
        MyUtil::myToast(QStringLiteral("<html>") +
                        MyUtil::fordit2(QStringLiteral("Language_data_is_missing_or_the_language_is_not_supported_")) +
                        QStringLiteral("<br>") + MyUtil::fordit2(QStringLiteral("Language")) + QStringLiteral(": ") +
                        language.toHtmlEscaped() + QStringLiteral("<br><br>") + QStringLiteral("(") +
                        MyUtil::fordit2(QStringLiteral("Speech_generator")) + QStringLiteral(")") +
                        QStringLiteral("<br>") + QStringLiteral("</html>"));
        // Nothing is recorded on failure, so a first language that fails leaves engine 1 open for
        // the next one.
        co_return false;
    }
    (first ? s.language1 : s.language2) = language;
    co_return true;
}

QCoro::Task<bool> MyPlayMp3::speakTTS(QString language, QString text)
{
    if (language.isEmpty())
        co_return false;
    // The weak pointer expires with this object. The object may be destroyed while initTTS is
    // awaited, so it is checked before any member is touched again.
    std::weak_ptr<int> life = m_life;
    if (!(co_await initTTS(language)))
        co_return false;
    if (life.expired())
        co_return false;
    if (text.contains(QLatin1Char('<')))
        text = MyUtilString::htmlToPlain(text);
    native::SpeechEngine* engine = shared().current;
    if (!engine)
        co_return false;
    engine->speak(text);
    cancelSpeechPoller();
    auto poller = std::make_shared<CheckTTSCompletedThread>(this);
    // The speaking flag waits for the engine's start signal, so until then it is this stored
    // poller that makes isPlaying return true.
    checkTTSCompletedThread = poller;
    MyUtil::launch(poller->start());
    co_return true;
}

void MyPlayMp3::stopSpeech()
{
    SharedSpeech& s = shared();
    if (s.current && s.speaking) {
        // The flag is cleared before the call, so the state is silent even if stop throws or no
        // completed signal follows.
        s.speaking = false;
        try {
            s.current->stop();
        } catch (...) {
            // The synthesiser may already have stopped by itself.
        }
    }
}

// ---------------------------------------------------------------- start, pause, stop

QCoro::Task<> MyPlayMp3::stopPlay()
{
    // The pollers go first, so that the silence made below is not taken for the natural end of a
    // piece.
    cancelSpeechPoller();
    cancelAudioPoller();
    cancelPositionTimer();
    // Set before the owner is told, so that a playNext called from stopPlayPlus already finds
    // playback stopped and returns.
    stopFlag = true;
    pauseFlag = false;
    if (myPlayMp3Interface)
        myPlayMp3Interface->stopPlayPlus();
    stopSpeech();
    stoppedInsideTheFile = false;
    if (mediaPlayer && mediaPlayer->isPlaying()) {
        // The position is read while the file is still playing, since stopping may lose it.
        lastPosition = mediaPlayer->position();
        mediaPlayer->stop();
    }
    co_return;
}

QCoro::Task<> MyPlayMp3::pausePlay()
{
    // The audio poller ends by itself once the file is paused.
    cancelSpeechPoller();
    stopFlag = true;
    // Becomes true again below only if a file was really playing. Speech is stopped and not
    // paused, so pausing during speech leaves it false.
    pauseFlag = false;
    if (myPlayMp3Interface)
        myPlayMp3Interface->pausePlayPlus();
    stopSpeech();
    if (mediaPlayer && mediaPlayer->isPlaying()) {
        pauseFlag = true;
        lastPosition = mediaPlayer->position();
        mediaPlayer->pause();
    }
    co_return;
}

QCoro::Task<> MyPlayMp3::startPausedPlay()
{
    if (isStopped())
        MyUtil::println(QStringLiteral("startPausedPlay: can not play if stopped"));
    if (saidNoAudioOutput())
        co_return;
    stopFlag = false;
    pauseFlag = false;
    std::weak_ptr<int> life = m_life;
    if (myPlayMp3Interface)
        co_await myPlayMp3Interface->startPlayPlus();
    // A stop or pause may have arrived while the owner was awaited. The lifetime is tested first
    // because stopFlag is itself a member and must not be read from a destroyed object.
    if (life.expired() || stopFlag)
        co_return;
    co_await mediaPlayer_start();
    cancelAudioPoller();
    const qint64 duration = co_await mediaPlayer_getDuration();
    // The new poller gets the duration of the whole file as its end, not the endMs of the earlier
    // playMp3File call.
    auto poller = std::make_shared<CheckMediaPlayerCompletedThread>(this, duration);
    checkMediaPlayerCompletedThread = poller;
    MyUtil::launch(poller->start());
}

QCoro::Task<> MyPlayMp3::startAndPlayNext()
{
    if (saidNoAudioOutput())
        co_return;
    stopFlag = false;
    pauseFlag = false;
    std::weak_ptr<int> life = m_life;
    if (myPlayMp3Interface)
        co_await myPlayMp3Interface->startPlayPlus();
    // As in startPausedPlay, the object may be gone or stopped again by the time the owner has
    // finished.
    if (life.expired() || stopFlag)
        co_return;
    playNext();
}

void MyPlayMp3::playNext()
{
    if (stopFlag) {
        MyUtil::println(QStringLiteral("playNext: Can not play next if stopped"));
        return;
    }
    if (myPlayMp3Interface)
        myPlayMp3Interface->playNextPlus();
}

bool MyPlayMp3::isPlaying() const
{
    const SharedSpeech& s = shared();
    if ((s.current && s.speaking) || checkTTSCompletedThread)
        return true;
    return mediaPlayer_isPlaying();
}

// Pausing a file sets stopFlag as well, so pauseFlag is what tells the two apart: after such a
// pause nothing plays and stopFlag is true, yet the result is false.
bool MyPlayMp3::isStopped() const { return !isPlaying() && stopFlag && !pauseFlag; }

// ---------------------------------------------------------------- the audio player

QCoro::Task<> MyPlayMp3::mediaPlayer_start()
{
    // The methods of this group await nothing and give the player's calls an awaitable form.
    // Without a player they finish with no effect, and the two that return a number give 0.
    if (mediaPlayer)
        mediaPlayer->resume();
    co_return;
}

QCoro::Task<> MyPlayMp3::mediaPlayer_pause()
{
    if (mediaPlayer)
        mediaPlayer->pause();
    co_return;
}

QCoro::Task<> MyPlayMp3::mediaPlayer_stop()
{
    if (mediaPlayer)
        mediaPlayer->stop();
    co_return;
}

QCoro::Task<> MyPlayMp3::mediaPlayer_seekTo(qint64 ms)
{
    if (mediaPlayer)
        mediaPlayer->seek(ms);
    co_return;
}

QCoro::Task<qint64> MyPlayMp3::mediaPlayer_getCurrentPosition()
{
    // A negative position is raised to 0, so callers never see one.
    co_return mediaPlayer ? std::max<qint64>(0, mediaPlayer->position()) : 0;
}

QCoro::Task<qint64> MyPlayMp3::mediaPlayer_getDuration()
{
    co_return mediaPlayer ? std::max<qint64>(0, mediaPlayer->duration()) : 0;
}

bool MyPlayMp3::mediaPlayer_isPlaying() const { return mediaPlayer && mediaPlayer->isPlaying(); }

QString MyPlayMp3::getTimeStr(qint64 ms)
{
    // For 3725000 ms, h is 1, the rest 125000, m 2 and s 5, giving "01:02:05". Below an hour the
    // first part is left out, and parts of a second are cut off, not rounded: 65999 ms gives
    // "01:05".
    const qint64 h = ms / 3600000;
    const qint64 rest = ms - h * 3600000;
    const qint64 m = rest / 60000;
    const qint64 s = (rest - m * 60000) / 1000;
    QString text;
    if (h >= 1)
        text = MyUtilString::strZero(h, 2) + QStringLiteral(":");
    return text + MyUtilString::strZero(m, 2) + QStringLiteral(":") + MyUtilString::strZero(s, 2);
}
