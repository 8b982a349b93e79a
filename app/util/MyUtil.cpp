/*
 * Looks up interface texts in the current language's dictionary, runs callbacks and coroutines at
 * once or later, and reports failures; the remaining methods mostly hand their arguments to
 * narrower helpers. A text goes through makeKey to a dictionary and comes back unchanged when
 * nothing is found. Callbacks and coroutines started through runGuarded or launch have their
 * exceptions caught and passed to msgError, which builds a Failure that showFailure logs before
 * presenting. The sources, presenter, log name, frame depth and post-frame list are process-wide
 * state without locks, so callers have to stay on one thread. Defaults apply until the setters are
 * called.
 */
#include "util/MyUtil.h"

#include "util/MyClock.h"
#include "util/MyException.h"
#include "util/MyQuietErrors.h"
#include "util/MyStackTrace.h"
#include "util/MyUtilConvert.h"
#include "util/MyUtilDate.h"
#include "util/MyUtilEquality.h"
#include "util/MyUtilFile.h"
#include "util/MyUtilHttp.h"
#include "util/MyUtilString.h"

#include "prgutil/MyLanguageUtil.h"
#include "prgutil/TranslateHelper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <boost/stacktrace.hpp>
#include <qcoro/qcorotimer.h>

#include <chrono>

#include <sstream>
#include <vector>

namespace {

// The static sits inside the function so that it is built on first use, even when that happens
// while other statics are still being set up. The accessors below do the same.
MyUtil::LanguageSource& languageSource()
{
    static MyUtil::LanguageSource source;
    return source;
}

MyUtil::DictionarySource& dictionarySource()
{
    static MyUtil::DictionarySource source;
    return source;
}

MyUtil::ErrorPresenter& errorPresenter()
{
    static MyUtil::ErrorPresenter presenter;
    return presenter;
}

QString& errorLogName()
{
    static QString name;
    return name;
}

// Counts the FramePhase objects now alive. Frames nest, so a flag would be cleared too early by
// the inner one.
int g_frameDepth = 0;

std::vector<std::function<void()>>& postFrameCallbacks()
{
    static std::vector<std::function<void()>> callbacks;
    return callbacks;
}

const QString kEnglish = QStringLiteral("en");

QString currentLanguageCode()
{
    // The match is exact: "de" passes, while "DE" or "de-AT" falls back to English. A new language
    // has to be added here before the current-language lookup will use its dictionary.
    static const QStringList ownDictionaries{
        QStringLiteral("hu"), QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("fr"),
        QStringLiteral("it"), QStringLiteral("ko"), QStringLiteral("pt"), QStringLiteral("ro"),
        QStringLiteral("ru"), QStringLiteral("sk"), QStringLiteral("sr"), QStringLiteral("zh")};
    QString code;
    try {
        code = languageSource() ? languageSource()() : MyLanguageUtil::getCurLanguageCode();
    } catch (...) {
        // A label must still show when the settings cannot be read: fall back to English.
        return kEnglish;
    }
    return ownDictionaries.contains(code) ? code : kEnglish;
}

const QHash<QString, QString>& dictionaryOf(const QString& code)
{
    // The result is a reference that callers go on searching, so an installed source must return a
    // hash that outlives the lookup, not a temporary.
    return dictionarySource() ? dictionarySource()(code) : TranslateHelper::dictionary(code);
}

QString currentStackTrace()
{
    if (!mystacktrace::recorded())
        return {};
    std::ostringstream out;
    // Leaves out the two innermost frames, which belong to the reporting code, and keeps at most
    // 64 of the rest.
    out << boost::stacktrace::stacktrace(2, 64);
    return QString::fromStdString(out.str());
}

// Picks the trace in order of closeness to the failure: the one the caller gives, then the one a
// MyException carries, then the stack here. A MyException's trace is returned even when it is
// empty.
QString traceOf(const std::exception& e, const QString& given)
{
    if (!given.isEmpty())
        return given;
    if (const auto* own = dynamic_cast<const MyException*>(&e))
        return own->stackTrace();
    return currentStackTrace();
}

// The program version as users see it: "9.5.0" shows as "9.5".
QString displayVersion()
{
    QString version = QStringLiteral(LUMENVERSE_VERSION);
    // Drops one trailing ".0" and no more, so "9.0.0" becomes "9.0" and not "9".
    if (version.endsWith(QLatin1String(".0")))
        version.chop(2);
    return version;
}

QString localDateTimeText()
{
    // Takes the time from MyClock, so that log dates agree with the clock that timers and delays
    // use.
    return MyUtilDate::getLocalSystemDateTimeString(QDateTime::fromMSecsSinceEpoch(MyClock::currentTimeMillis()));
}

// One failure as the log and the presenter see it.
struct Failure {
    // Tells "no exception" apart from an exception whose text and trace are both empty;
    // showFailure and logRecord branch on this, not on the texts.
    bool present = false;
    QString message;
    QString trace;
};

// The log keeps its newest records up to this size, and one older file of those before.
constexpr qint64 kErrorLogMaxBytes = 1024 * 1024;

// Builds the whole record in memory and appends it with one call. Problems on the way end as a
// console warning, because this runs while another failure is being reported and must not raise a
// second one.
void logRecord(const QString& title, const QString& message, const Failure& failure) noexcept
{
    try {
        const QString path = MyUtil::getErrorLogName();
        // The size is checked before writing, so the file may pass the limit by its last record
        // and is moved aside at the next one. A missing file has size 0 and is left alone.
        if (QFileInfo(path).size() >= kErrorLogMaxBytes) {
            const QString older = MyUtilFile::getOlderLogName(path);
            // QFile::rename refuses to overwrite an existing file, so the previous older log has
            // to go first.
            QFile::remove(older);
            QFile::rename(path, older);
        }
        // Asked after the rotation on purpose: a log that was just moved aside counts as new.
        bool existed = false;
        try {
            existed = QFileInfo::exists(path);
        } catch (...) {
            // Counted as a new log: at worst the record lacks its blank lines.
        }
        const QChar lf = QLatin1Char('\n');
        QString record;
        record += QStringLiteral("********************") + lf;
        record += QStringLiteral("Date: ") + localDateTimeText() + lf;
        if (existed)
            record += QString(lf) + lf;
        record += QStringLiteral("Title: ") + title + lf;
        record += QStringLiteral("Message: ") + message + lf;
        record += QStringLiteral("Program version: ") + QStringLiteral("  v") + displayVersion() + lf;
        if (failure.present) {
            record += QStringLiteral("Exception: ") + lf;
            record += lf + failure.trace + lf;
            record += MyUtil::getExceptionFullText(failure.message, failure.trace);
            // The console gets the text before the file is touched, so the failure is still
            // visible there when the log cannot be written.
            MyUtil::printStackTrace(failure.message + lf + failure.trace);
        }
        MyUtil::saveStringToFile(record, path);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Cannot write the error log:" << e.what();
    } catch (...) {
        qWarning().noquote() << "Cannot write the error log";
    }
}

// The error dialog's rules: a title alone is shown as an untitled message;
// an exception extends the message with its text and is logged at once.
void showFailure(const QString& title, const QString& givenMessage, const Failure& failure) noexcept
{
    try {
        QString shownTitle = title;
        QString message = givenMessage;
        if (!failure.present) {
            // With title "Saved" and no message, the presenter receives an empty title and the
            // message "Saved".
            if (!shownTitle.isEmpty() && message.isEmpty())
                std::swap(shownTitle, message);
        } else {
            // Joins the given message and the exception's text line by line: "Cannot save" with
            // "disk full" becomes "Cannot save\ndisk full\n". When both are empty, the branch
            // below falls back to the full text, which then holds at most the trace.
            if (!message.isEmpty())
                message += QLatin1Char('\n');
            if (!failure.message.isEmpty())
                message += failure.message;
            if (!message.isEmpty())
                message += QLatin1Char('\n');
            else
                message += MyUtil::getExceptionFullText(failure.message, failure.trace);
            // Logged before the presenter is called, so the record exists even if showing the
            // message fails.
            logRecord(shownTitle, message, failure);
        }
        // While errors are quiet nothing is presented. A plain message is logged here instead,
        // since it would otherwise leave no record; one with an exception has its record already.
        if (MyQuietErrors::active()) {
            if (!failure.present)
                logRecord(shownTitle, message, failure);
            return;
        }
        if (errorPresenter())
            errorPresenter()(shownTitle, message, failure.present);
        else
            qWarning().noquote() << "Error:" << shownTitle << message;
    } catch (...) {
        qWarning().noquote() << "Cannot show the error:" << title << failure.message;
    }
}

// Turns an exception pointer into plain texts that can be logged and shown. A null pointer gives a
// Failure with present false, which showFailure then treats as an ordinary message.
Failure failureOf(std::exception_ptr e, const QString& stackTrace)
{
    Failure f;
    if (!e)
        return f;
    f.present = true;
    f.message = MyUtil::getExceptionMessage(e);
    f.trace = stackTrace;
    if (f.trace.isEmpty()) {
        try {
            // Rethrowing is how the type behind an exception_ptr is found out.
            std::rethrow_exception(e);
        } catch (const MyException& own) {
            f.trace = own.stackTrace();
        } catch (...) {
            // Only our own exceptions carry their trace: the nearest is here.
            f.trace = currentStackTrace();
        }
    }
    return f;
}

// The function object is a by-value parameter, so it lives in this coroutine's frame until the
// end; taking it by reference would leave a lambda's captures dangling after the first suspension.
// Calling it inside the try also catches what it throws before returning a task.
QCoro::Task<> guardedTask(std::function<QCoro::Task<>()> start)
{
    try {
        co_await start();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// The task has already run up to its first suspension. An exception raised there is kept in the
// task and comes out at this co_await, so early and late failures end in the same handler.
QCoro::Task<> guardedStarted(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

// Holds the callback by value across the wait. Callers drop the returned task, which does not stop
// it: a QCoro task starts at once and its frame lives until it finishes.
QCoro::Task<> delayed(std::function<void()> callback, qint64 ms)
{
    co_await MyClock::instance().sleep(ms);
    MyUtil::runGuarded(callback);
}

} // namespace

// ---- Translation lookup ----

QString MyUtil::makeKey(const QString& text)
{
    // Each of these characters gives its own underscore and runs are not merged: "Save as..."
    // becomes "Save_as___". Different texts can therefore share a key, as "a.b" and "a b" do.
    static const QString toUnderscore = QStringLiteral(" .,?!'()-:*<>\"\\/");
    QString key;
    key.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (toUnderscore.contains(c))
            key += QLatin1Char('_');
        else if (c == QLatin1Char('@'))
            key += QLatin1String("_a_");
        else if (c == QLatin1Char('#'))
            key += QLatin1String("_X_");
        else
            key += c;
    }
    // Runs after the replacements: "3 days" is "3_days" by now and becomes "NUM_3_days". That
    // result starts with a letter, so passing it in again leaves it unchanged.
    if (!key.isEmpty() && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9'))
        key.prepend(QLatin1String("NUM_"));
    return key;
}

QString MyUtil::fordit2(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("@@"))
        return QString(QLatin1String(""));
    const QHash<QString, QString>& dictionary = dictionaryOf(currentLanguageCode());
    const auto it = dictionary.constFind(makeKey(text));
    // An entry with an empty value counts as missing, so an untranslated text shows in English
    // rather than as a blank label.
    if (it == dictionary.cend() || it->isEmpty())
        return text;
    // A copy, because the dictionary is shared and must keep its stored form. "10&#160;km" is
    // returned as "10 km".
    QString value = *it;
    value.replace(QLatin1String("&#160;"), QLatin1String(" "));
    return value;
}

QString MyUtil::fordit2(const char* text) { return fordit2(QString::fromUtf8(text)); }

QString MyUtil::fordit2In(const QString& languageCode, const QString& text)
{
    if (!languageCode.isEmpty() && !text.isEmpty() && text != QLatin1String("@@")) {
        // The code is lowercased, so "DE" finds "de", but it is not checked against the list in
        // currentLanguageCode. When the text is not found, the lookup starts again in the current
        // language.
        const QHash<QString, QString>& dictionary = dictionaryOf(languageCode.toLower());
        const auto it = dictionary.constFind(makeKey(text));
        if (it != dictionary.cend() && !it->isEmpty()) {
            QString value = *it;
            value.replace(QLatin1String("&#160;"), QLatin1String(" "));
            return value;
        }
    }
    return fordit2(text);
}

void MyUtil::setTranslationSources(LanguageSource language, DictionarySource dictionary)
{
    // Nothing is cached in this class, so the next lookup uses the new sources; texts fetched
    // earlier stay as they are.
    languageSource() = std::move(language);
    dictionarySource() = std::move(dictionary);
}

// ---- Deferred execution ----

void MyUtil::post(const std::function<void()>& callback, bool withPostFrameCallback)
{
    if (!callback)
        return;
    if (withPostFrameCallback)
        addPostFrameCallback(callback);
    else
        callback();
}

void MyUtil::addPostFrameCallback(const std::function<void()>& callback)
{
    if (!callback)
        return;
    // The two paths treat exceptions differently: a callback run at once throws to the caller,
    // while a queued one is run through runGuarded when the frame ends.
    if (g_frameDepth > 0)
        postFrameCallbacks().push_back(callback);
    else
        callback();
}

void MyUtil::postDelayed(std::function<void()> callback, qint64 ms)
{
    if (!callback)
        return;
    delayed(std::move(callback), ms);
}

void MyUtil::postDelayed(const QObject* context, std::function<void()> callback, qint64 ms)
{
    if (!callback)
        return;
    // A delay of zero or less goes through the event queue instead of the clock, which also keeps
    // its order among events already posted.
    if (ms <= 0) {
        postAfterEvent(context, std::move(callback));
        return;
    }
    if (!context) {
        postDelayed(std::move(callback), ms);
        return;
    }
    // QPointer turns null when the object is destroyed, and this is tested when the delay is over.
    // The callback and its captures stay in memory until then, even if the owner is long gone.
    delayed(
        [owner = QPointer<QObject>(const_cast<QObject*>(context)), callback = std::move(callback)] {
            if (owner)
                callback();
        },
        ms);
}

void MyUtil::postAfterEvent(const QObject* context, std::function<void()> callback)
{
    if (!callback)
        return;
    QObject* receiver = context ? const_cast<QObject*>(context) : QCoreApplication::instance();
    if (!receiver) {
        // No event loop to wait for.
        runGuarded(callback);
        return;
    }
    // A posted call: Qt drops it with its receiver.
    QMetaObject::invokeMethod(
        receiver, [callback = std::move(callback)] { runGuarded(callback); }, Qt::QueuedConnection);
}

void MyUtil::runInMainThread(const std::function<void()>& callback)
{
    if (callback)
        callback();
}

QCoro::Task<> MyUtil::sleep(qint64 ms) { return MyClock::instance().sleep(ms); }

// Waits on a zero-length Qt timer and not on MyClock, because the aim is a turn of the event loop,
// not the passing of program time.
QCoro::Task<> MyUtil::yieldToEventLoop() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }

MyUtil::FramePhase::FramePhase() { ++g_frameDepth; }

MyUtil::FramePhase::~FramePhase() noexcept
{
    // The depth drops before any callback runs. A callback that registers another one therefore
    // has it run at once, unless it opens a frame itself; in that case the inner frame's
    // destructor runs what was queued.
    if (--g_frameDepth > 0)
        return;
    // Callbacks may open frames or register further callbacks of their own.
    while (!postFrameCallbacks().empty() && g_frameDepth == 0) {
        // The list is moved out before the loop because a callback may open a frame and append to
        // it, which would invalidate the iterators of a loop over the shared vector.
        auto pending = std::move(postFrameCallbacks());
        postFrameCallbacks().clear();
        // Guarded one by one, so a failing callback does not stop those after it. An exception
        // leaving this noexcept destructor would end the program.
        for (auto& callback : pending)
            runGuarded(callback);
    }
}

bool MyUtil::isInFrame() { return g_frameDepth > 0; }

void MyUtil::runGuarded(const std::function<void()>& callback) noexcept
{
    if (!callback)
        return;
    try {
        callback();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}

void MyUtil::launch(std::function<QCoro::Task<>()> start)
{
    if (start)
        guardedTask(std::move(start));
}

void MyUtil::launch(QCoro::Task<> task) { guardedStarted(std::move(task)); }

// ---- Small helpers ----

QString MyUtil::getEndOfLine()
{
    static const QString endOfLine(QLatin1Char('\n'));
    return endOfLine;
}

// Masking to the low 24 bits drops the alpha: 0xFF102030 equals 0x80102030. It also makes a colour
// held as a negative number equal to its unsigned form.
bool MyUtil::colorsEqual(qint64 a, qint64 b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// Goes through decimal text: 3.14159 with 2 decimals is "3.14" and then 3.14. The stored binary
// value is what gets rounded, so 1.005 gives 1, as it is held slightly below 1.005.
double MyUtil::round(double value, int decimals) { return QString::number(value, 'f', decimals).toDouble(); }

// ---- Forwarders ----

QString MyUtil::getURLEncoded(const QString& text) { return MyUtilHttp::getURLEncoded(text); }

QCoro::Task<QByteArray> MyUtil::getHttpUrlFile(QString url, bool asPost)
{
    return MyUtilHttp::getHttpUrlFile(std::move(url), asPost, 2);
}

QCoro::Task<QString> MyUtil::getHttpUrlData(QString url)
{
    return MyUtilHttp::getHttpUrlData(std::move(url), QStringLiteral("UTF-8"), false);
}

// ---- Small helpers that forward ----

Date MyUtil::getDate() { return MyUtilDate::getDate(2000, 1, 1).value(); }

QString MyUtil::replicate(int count) { return MyUtilString::replicate(QStringLiteral("&nbsp;"), count); }

QString MyUtil::strZeroForString(const QString& text) { return MyUtilString::strZeroForString(text, 6); }

int MyUtil::compare(const QVariant& a, const QVariant& b) { return MyUtilEquality::compare(a, b, false); }

bool MyUtil::isEmpty(const QVariant& value) { return MyUtilEquality::isEmpty(value); }

int MyUtil::stringToInt(const QString& text, int def) { return MyUtilConvert::stringToInt(text, def); }

QString MyUtil::toHexFromBytes(const QByteArray& bytes) { return MyUtilConvert::toHexFromBytes(bytes); }

QString MyUtil::replaceAll(const QString& text, const QString& from, const QString& to)
{
    return MyUtilString::replaceAll(text, from, to);
}

StringBuilder& MyUtil::replaceAllSB(StringBuilder& buffer, const QString& from, const QString& to)
{
    return MyUtilString::replaceAllSB(buffer, from, to);
}

MyVector<QString> MyUtil::tokenize(const QString& text, const QString& delimiters)
{
    return MyUtilString::tokenize(text, delimiters);
}

MyVector<QString> MyUtil::myTokenize(const QString& text, const QString& delimiters)
{
    return MyUtilString::myTokenize(text, delimiters);
}

MyVector<QString> MyUtil::tokenizeWithDelims(const QString& text, const QString& delimiters)
{
    return MyUtilString::tokenizeWithDelims(text, delimiters);
}

QString MyUtil::left(const QString& text, int count) { return MyUtilString::left(text, count); }

bool MyUtil::isContains(const QString& text, const QString& characters)
{
    return MyUtilString::isContains(text, characters);
}

bool MyUtil::isNumberString(const QString& text) { return MyUtilString::isNumberString(text); }

QString MyUtil::textTrim(const QString& text) { return MyUtilString::textTrim(text); }

bool MyUtil::endsWithBr(const QString& html) { return MyUtilString::endsWithBr(html); }

QString MyUtil::htmlNormalize(const QString& html) { return MyUtilString::htmlNormalize(html); }

QString MyUtil::htmlToPlain(const QString& html) { return MyUtilString::htmlToPlain(html); }

QRegularExpression MyUtil::myRegularExpressionPattern(const QString& pattern)
{
    return MyUtilString::myRegularExpressionPattern(pattern);
}

Date MyUtil::getTodayNow() { return MyUtilDate::getTodayNow(); }

std::optional<Date> MyUtil::getInstallDate(const QString& text) { return MyUtilDate::getInstallDate(text); }

QString MyUtil::getInstallDateTimeString(const QDateTime& date) { return MyUtilDate::getInstallDateTimeString(date); }

int MyUtil::binaryFindDS(MyDataStoreBase& table, const MyVector<int>& keyColumns, const MyVector<QVariant>& keyValues,
                         bool caseSensitive, bool insertionPoint, const MyComparator<QVariant>* comparator, int from,
                         int to)
{
    return MyUtilSort::binaryFindDS(table, keyColumns, keyValues, caseSensitive, insertionPoint, comparator, from, to);
}

// ---- Errors ----

void MyUtil::msgError(const std::exception& e, const QString& stackTrace)
{
    Failure f;
    f.present = true;
    f.message = getExceptionMessage(e);
    f.trace = traceOf(e, stackTrace);
    showFailure(fordit2(QStringLiteral("Error")), QString(), f);
}

void MyUtil::msgError(std::exception_ptr e, const QString& stackTrace)
{
    // With a null pointer there is no failure to log, and the translated "Error" is shown as a
    // plain message.
    showFailure(fordit2(QStringLiteral("Error")), QString(), failureOf(e, stackTrace));
}

void MyUtil::msgError(const QString& title, std::exception_ptr e) { showFailure(title, QString(), failureOf(e, {})); }

void MyUtil::msgError2(const QString& title, const QString& message, std::exception_ptr e, const QString& stackTrace)
{
    showFailure(title.isNull() ? QString(QLatin1String("")) : title, message, failureOf(e, stackTrace));
}

void MyUtil::setErrorPresenter(ErrorPresenter presenter) { errorPresenter() = std::move(presenter); }

void MyUtil::errorLog(const std::exception& e, const QString& stackTrace) { errorLog2({}, {}, &e, stackTrace); }

void MyUtil::errorLog2(const QString& title, const QString& message, const std::exception* e, const QString& stackTrace)
{
    Failure f;
    try {
        if (e) {
            // Set before the texts are read, so a throw in the next two lines still leaves the
            // record marked as having an exception.
            f.present = true;
            f.message = getExceptionMessage(*e);
            f.trace = traceOf(*e, stackTrace);
        }
    } catch (...) {
        // The record is written without the failure's text rather than not at all.
    }
    logRecord(title, message, f);
}

QString MyUtil::getErrorLogName()
{
    // The default is a relative path and so depends on the working directory. Setting an empty
    // name brings it back.
    if (errorLogName().isEmpty())
        errorLogName() = QStringLiteral("./errorLog.log");
    return errorLogName();
}

// logRecord asks for the name at every record, so a change takes effect with the next one; an
// existing log is not moved.
void MyUtil::setErrorLogName(const QString& path) { errorLogName() = path; }

QString MyUtil::getExceptionMessage(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const MyException*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

QString MyUtil::getExceptionMessage(std::exception_ptr e)
{
    if (!e)
        return QString(QLatin1String(""));
    try {
        // The handlers also cover thrown QString values and C strings, which have no what().
        // Exceptions of the standard family go to the overload above, which prefers a
        // MyException's own message.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return getExceptionMessage(ex);
    } catch (const QString& text) {
        return text;
    } catch (const char* text) {
        return QString::fromUtf8(text);
    } catch (...) {
        // A failure of no known kind still gets a text to show and log.
        return QStringLiteral("Unknown error");
    }
}

QString MyUtil::getExceptionFullText(const std::exception& e, const QString& stackTrace)
{
    return getExceptionFullText(getExceptionMessage(e), stackTrace);
}

QString MyUtil::getExceptionFullText(const QString& exceptionMessage, const QString& stackTrace)
{
    if (stackTrace.isEmpty())
        return exceptionMessage;
    return exceptionMessage + QStringLiteral("\n\n") + stackTrace;
}

// Without noquote, QDebug would put the text in quotes and escape its line breaks, making a trace
// one long line.
void MyUtil::printStackTrace(const QString& text) { qWarning().noquote() << text; }

void MyUtil::println(const QString& text) { qInfo().noquote() << text; }

void MyUtil::saveStringToFile(const QString& text, const QString& path)
{
    QFile file(path);
    // The log tells of the user's own data: made for its owner's eyes only,
    // and so kept when an older program made it for everyone.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw MyException(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    // The permissions passed to open apply to a file it creates; a file that was there before
    // keeps its old ones, hence this separate step. It comes before the write, so new text is not
    // added first.
    MyUtilFile::makePrivateFile(path);
    const QByteArray bytes = text.toUtf8();
    // Compares bytes, not characters, since "é" takes two bytes in UTF-8. An error result of -1
    // differs from the size as well, so it raises just like a short write.
    if (file.write(bytes) != bytes.size())
        throw MyException(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
