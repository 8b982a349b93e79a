#pragma once

#include "util/Date.h"
#include "util/MyUtilSort.h"
#include "util/MyVector.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QIcon;
class QObject;
class QRegularExpression;
class StringBuilder;
class View;

/// The static service class through which the program reaches the base
/// library: translation of user-interface texts, deferred execution on the
/// user-interface thread, the error log and the error hook.
class MyUtil {
public:
    // ---- Translation lookup ----

    /// The translation key of an English text: blanks and punctuation become
    /// "_", "@" becomes "_a_", "#" becomes "_X_", a leading digit gets "NUM_".
    /// A text already in key form is its own key.
    static QString makeKey(const QString& text);
    /// The current language's text for an English text (or its key form), or
    /// the text exactly as passed when the dictionary has none. "@@" and the
    /// empty text give the empty text.
    static QString fordit2(const QString& text);
    /// The same for a text of the program's own sources, read as UTF-8.
    static QString fordit2(const char* text);
    static QString fordit(const QString& text) { return fordit2(text); }
    /// The text in a given language when the program speaks it and knows the
    /// text; otherwise what fordit2 gives.
    static QString fordit2In(const QString& languageCode, const QString& text);

    using LanguageSource = std::function<QString()>;
    using DictionarySource = std::function<const QHash<QString, QString>&(const QString& languageCode)>;
    /// Replaces where the lookup reads the current language and the
    /// dictionaries; a null function restores the program's own source.
    static void setTranslationSources(LanguageSource language, DictionarySource dictionary);

    // ---- Deferred execution ----

    /// Runs the callback at once, or after the frame being built when
    /// withPostFrameCallback is set. A null callback does nothing.
    static void post(const std::function<void()>& callback, bool withPostFrameCallback = false);
    /// Inside a frame (see FramePhase) the callback runs once right after
    /// that frame; at any other time it runs at once.
    static void addPostFrameCallback(const std::function<void()>& callback);
    /// Runs the callback once after ms milliseconds of the program clock.
    /// Cannot be cancelled; a failure in it goes to msgError.
    static void postDelayed(std::function<void()> callback, qint64 ms);
    /// Runs the callback after ms milliseconds of the program clock unless
    /// context is destroyed first; a delay of 0 runs it after the current
    /// event, as postAfterEvent does. A failure in it goes to msgError.
    static void postDelayed(const QObject* context, std::function<void()> callback, qint64 ms);
    /// Runs the callback once the current event is handled, after the events
    /// posted before, unless context is destroyed first (without a context
    /// it belongs to the application). A failure in it goes to msgError.
    static void postAfterEvent(const QObject* context, std::function<void()> callback);
    /// There is one thread: runs the callback at once.
    static void runInMainThread(const std::function<void()>& callback);
    /// Completes after ms milliseconds of the program clock.
    static QCoro::Task<> sleep(qint64 ms);
    /// Completes once the events waiting now are handled: a long task lets
    /// the window repaint and take input between its steps.
    static QCoro::Task<> yieldToEventLoop();

    /// Marks the building, laying out or painting of a frame for its
    /// lifetime; post-frame callbacks run when the outermost one ends.
    class FramePhase {
    public:
        FramePhase();
        ~FramePhase() noexcept;
        FramePhase(const FramePhase&) = delete;
        FramePhase& operator=(const FramePhase&) = delete;
    };
    static bool isInFrame();

    /// Starts a coroutine from an event (a click, a timer). Every failure,
    /// whether raised at once or after a suspension, goes to msgError; none
    /// reaches the event loop. The function object is kept alive until the
    /// coroutine ends, so a lambda's captures stay valid across co_await.
    static void launch(std::function<QCoro::Task<>()> start);
    /// The same for a coroutine already started.
    static void launch(QCoro::Task<> task);
    /// Runs a callback of an event (a click, a timer); a failure goes to
    /// msgError and never reaches the event loop. A null callback does nothing.
    static void runGuarded(const std::function<void()>& callback) noexcept;

    // ---- Small helpers ----

    static QString getEndOfLine();
    /// Whether two 0xAARRGGBB colours have the same red, green and blue.
    static bool colorsEqual(qint64 a, qint64 b);
    /// The value written with that many decimals and read back.
    static double round(double value, int decimals);
    /// 2000-01-01 at local midnight.
    static Date getDate();
    /// "&nbsp;" count times.
    static QString replicate(int count);
    /// The text left-padded with "0" to 6 characters.
    static QString strZeroForString(const QString& text);

    // ---- Forwarders ----

    /// Case-sensitive comparison of any two values.
    static int compare(const QVariant& a, const QVariant& b);
    static bool isEmpty(const QVariant& value);
    static int stringToInt(const QString& text, int def = 0);
    static QString toHexFromBytes(const QByteArray& bytes);
    static QString replaceAll(const QString& text, const QString& from, const QString& to);
    static StringBuilder& replaceAllSB(StringBuilder& buffer, const QString& from, const QString& to);
    static MyVector<QString> tokenize(const QString& text, const QString& delimiters);
    static MyVector<QString> myTokenize(const QString& text, const QString& delimiters);
    static MyVector<QString> tokenizeWithDelims(const QString& text, const QString& delimiters);
    static QString left(const QString& text, int count);
    static bool isContains(const QString& text, const QString& characters);
    static bool isNumberString(const QString& text);
    static QString textTrim(const QString& text);
    static bool endsWithBr(const QString& html);
    static QString htmlNormalize(const QString& html);
    static QString htmlToPlain(const QString& html);
    static QRegularExpression myRegularExpressionPattern(const QString& pattern);
    static Date getTodayNow();
    static std::optional<Date> getInstallDate(const QString& text);
    static QString getInstallDateTimeString(const QDateTime& date);

    static int binaryFindDS(MyDataStoreBase& table, const MyVector<int>& keyColumns,
                            const MyVector<QVariant>& keyValues, bool caseSensitive = true,
                            bool insertionPoint = false, const MyComparator<QVariant>* comparator = nullptr,
                            int from = -1, int to = -1);
    template <class T>
    static int sortVectorOneDimension(MyVector<T>& list, int trackedIndex = -1, bool ignoreCase = false,
                                      const MyComparator<T>* comparator = nullptr)
    {
        return MyUtilSort::sortVectorOneDimension(list, trackedIndex, ignoreCase, comparator);
    }
    template <class Row>
    static int sortVectorTwoDimension2(MyVector<Row>& rows, const MyVector<int>& keyColumns, int trackedIndex,
                                       bool ignoreCase = false)
    {
        return MyUtilSort::sortVectorTwoDimension2(rows, keyColumns, trackedIndex, ignoreCase);
    }

    static QString getURLEncoded(const QString& text);
    /// The body of a GET (or POST of the query), with two retries.
    static QCoro::Task<QByteArray> getHttpUrlFile(QString url, bool asPost = false);
    /// The body of a GET as UTF-8 text.
    static QCoro::Task<QString> getHttpUrlData(QString url);

    // ---- Errors ----

    /// Shows a caught failure (title "Error", translated) and logs it. An
    /// empty stack trace means the exception's own (a MyException's) or, for
    /// other exceptions, the stack at this call.
    static void msgError(const std::exception& e, const QString& stackTrace = {});
    static void msgError(std::exception_ptr e, const QString& stackTrace = {});
    /// Shows a failure under a title used as given. Without an exception the
    /// title is shown as a plain untitled message and nothing is logged.
    static void msgError(const QString& title, std::exception_ptr e);

    /// The error dialog: one at a time, later ones wait in a queue; each shows
    /// 500 ms after it is asked for. A title alone (empty message, no
    /// exception) is shown as an untitled message. An exception is logged at
    /// once and offers "Bug report".
    static void msgError2(const QString& title, const QString& message = QString(), std::exception_ptr e = nullptr,
                          const QString& stackTrace = QString());

    /// Receives every failure after it has been logged: the title ("" or "**"
    /// for none), the message with the exception's text, and whether an
    /// exception came with it (which offers the bug report).
    using ErrorPresenter = std::function<void(const QString& title, const QString& message, bool withException)>;
    /// Installs the error dialog; null restores the console presenter.
    static void setErrorPresenter(ErrorPresenter presenter);

    /// Appends a record with empty title and message to the error log.
    static void errorLog(const std::exception& e, const QString& stackTrace = {});
    /// Appends one record to the error log; e may be null. Never raises.
    static void errorLog2(const QString& title, const QString& message, const std::exception* e,
                          const QString& stackTrace = {});
    /// The error log's path; "./errorLog.log" until start-up sets the real one.
    static QString getErrorLogName();
    static void setErrorLogName(const QString& path);

    /// The text of an exception; the empty text for none.
    static QString getExceptionMessage(const std::exception& e);
    static QString getExceptionMessage(std::exception_ptr e);
    /// The exception's text and, when a stack trace is given, two line breaks
    /// and the trace.
    static QString getExceptionFullText(const std::exception& e, const QString& stackTrace);
    static QString getExceptionFullText(const QString& exceptionMessage, const QString& stackTrace);

    static void printStackTrace(const QString& text);
    static void println(const QString& text);
    /// Appends the text to the file in UTF-8, creating it when missing;
    /// raises MyException when the file cannot be written.
    static void saveStringToFile(const QString& text, const QString& path);

    // ---- Error dialog, message bar, quick dialogs, installation identity ----
    // Defined in util/MyUtilDialogs.cpp.

    /// Shows the oldest waiting error, if any.
    static void nextMsgError();
    /// A transient message bar at the bottom of the window, 2 s (else 4 s), shown 100 ms later.
    static void myToast(const QString& text, bool isShort = true);
    static void myToast(const QString& text, bool isShort, const QIcon& icon);
    /// A question with the buttons noText ("No") then yesText ("Yes"); returns at once.
    static void msgYesNo(const QString& title, const QString& message, std::function<void()> onYes,
                         std::function<void()> onNo, const QString& yesText = QString(),
                         const QString& noText = QString());
    /// Without a message, first is the message and there is no title.
    static void msgInfo(const QString& first, const std::optional<QString>& message = std::nullopt,
                        std::function<void()> onOk = {}, const QString& okText = QString());
    /// The name under which this installation identifies itself; "NOHOST" when unknown.
    static QString getHostName();
    /// The machine identifier; the empty text when unknown.
    static QString getHostName2();
    /// Seven digits made once and kept in the setting "RANDOM"; never holds "66".
    static QString getHostNameRandomID();
    static QString getComputerName();
    static QString getCountry();
    static bool isPC() { return true; }
    /// Stores the data-directory mode under "DATA_DIR_MODE" of the key-value store.
    static QCoro::Task<> setSharedPreferenceAsync(QString value);
    /// Opens an http, https or mailto address in the default browser; others do nothing.
    static void callInternetBrowser(const QString& url);
    /// No permission is needed on the desktop: the action runs at once.
    static void checkPermissionAsyncAndRun(const QString& permission, const std::function<void()>& action,
                                           const std::function<void()>& onDenied);
    static void checkPermissionAsyncAndRun_READ_MEDIA_AUDIO(const std::function<void()>& action,
                                                            const std::function<void()>& onDenied);
    /// "Default", "Sans", "Serif", "Monospace", then the program's own families.
    static QStringList getAvailableFontFamilyNames();
    /// Colours are 0xAARRGGBB; 0 means MyOrange4 (background) and white (text).
    static void setBadgeViewText(View* view, const QString& text, const QVariant& ignored, quint32 backgroundColor,
                                 quint32 textColor);
    static void hideBadgeViewText(View* view);
};
