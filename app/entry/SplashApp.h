#pragma once

#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include <QLabel>

/// The splash screen: the program's logo on blue while the first
/// initialisation runs; on failure "ERROR: " and the message.
class SplashApp : public QWidget {
    Q_OBJECT
public:
    explicit SplashApp(std::function<void()> completion, QWidget* parent = nullptr);
    ~SplashApp() noexcept override;

    /// Run when the initialisation has finished.
    std::function<void()> completion;
    /// None while starting; the failure's message when the initialisation failed.
    std::optional<QString> errorText;

    /// Starts the initialisation task (the constructor does not, so tests can watch it).
    void start();
    void setErrorText(const QString& text);
    /// The outlined box that shows "ERROR: " and the message, wrapped to the window.
    QLabel* errorLabel() const { return m_error.data(); }
    QLabel* logo() const { return m_logo.data(); }

    /// The logo's size in an area: its own size, scaled down to fit, never enlarged.
    static QSize logoSize(QSize natural, QSize available);
    /// The message as shown: long paths may break after each folder.
    static QString wrappable(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void placeLogo();

    QIcon m_logoImage;

    QPointer<QLabel> m_logo;
    QPointer<QLabel> m_error;
};
