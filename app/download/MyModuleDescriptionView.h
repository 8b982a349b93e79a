#pragma once

#include <QTextBrowser>

/// Shows a module's HTML description from a download site. The text is
/// outside input: it loads no resource (no local files, no images from
/// anywhere), and a link opens only when it is http or https, in the
/// browser; nothing in it can reach a program operation.
class MyModuleDescriptionView : public QTextBrowser {
public:
    explicit MyModuleDescriptionView(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
    /// Whether a clicked link is handed to the browser.
    static bool isOpenableLink(const QUrl& url);
};
