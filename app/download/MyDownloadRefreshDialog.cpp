#include "download/MyDownloadRefreshDialog.h"

#include "download/MyDownloadHost.h"
#include "download/MyDownloadSite.h"

#include "stackpanel/AppUIUtil.h"
#include "util/MyUtil.h"

MyDownloadRefreshDialog::MyDownloadRefreshDialog(std::shared_ptr<MyDownloadSite> refreshed, bool force,
                                                 std::function<void()> after)
    : site(std::move(refreshed)), forced(force), afterStep(std::move(after))
{
}

void MyDownloadRefreshDialog::show()
{
    if (site)
        site->refreshTask = weak_from_this();
    MyUtil::launch([self = shared_from_this()]() -> QCoro::Task<> { co_await self->runRefreshThread(); });
}

QCoro::Task<> MyDownloadRefreshDialog::runRefreshThread()
{
    const auto self = shared_from_this();
    // A refresh that outlives the run of the shell that asked for it (the
    // program was restarted meanwhile) has no screen left to tell.
    const int run = AppUIUtil::generation;
    site->catalogueFailed = true;
    try {
        co_await site->downloadModuleXML(forced);
        site->catalogueFailed = false;
    } catch (const MyDownloadSiteAnswer& answer) {
        if (run != AppUIUtil::generation)
            co_return;
        // The site was reached: the user's connection is not to blame.
        MyUtil::msgError2(MyUtil::fordit2(QStringLiteral("Refresh")),
                          MyUtil::fordit2(QStringLiteral("An_error_has_occurred_while_downloading_this_file_")) +
                              QLatin1Char('\n') + answer.message());
    } catch (const MyDownloadCatalogueError& unreadable) {
        if (run != AppUIUtil::generation)
            co_return;
        MyUtil::msgError2(MyUtil::fordit2(QStringLiteral("Refresh")), unreadable.message());
    } catch (const MyDownloadNetworkFailure& failure) {
        if (run != AppUIUtil::generation)
            co_return;
        // The failure names the address it could not reach: which site is down is the first thing to know.
        MyUtil::msgError2(
            MyUtil::fordit2(QStringLiteral("Refresh")),
            MyUtil::fordit2(QStringLiteral("An_error_has_occurred_while_downloading_this_file_")) + QLatin1Char('\n') +
                MyUtil::fordit2(QStringLiteral("Please_check_your_internet_connection_and_try_it_again_")) +
                QStringLiteral("\n\n") + failure.message());
    } catch (...) {
        if (run != AppUIUtil::generation)
            co_return;
        MyUtil::msgError(std::current_exception());
    }
    if (run != AppUIUtil::generation)
        co_return;
    end();
}

void MyDownloadRefreshDialog::end()
{
    try {
        site->loadModuleXML();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
    if (!afterStep)
        return;
    try {
        afterStep();
    } catch (...) {
        MyUtil::msgError(std::current_exception());
    }
}
