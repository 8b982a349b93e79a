#include "support/FakeNativeServices.h"

#include "download/MyDownloadActivity.h"
#include "download/MyDownloadExpandableListAdapter.h"
#include "uiutilandroid/ViewState.h"
#include "download/MyDownloadHost.h"
#include "download/MyDownloadSite.h"
#include "module/MyModule.h"
#include "prgutil/AppUtil.h"
#include "prgutil/MyDbUtil.h"
#include "prgutil/MyLanguageUtil.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

void fixLanguage()
{
    MyLanguageUtil::setSettingStore({[](const QString&) { return QStringLiteral("en"); }, [](const QString&) {}});
    MyLanguageUtil::setLocaleNameSource([] { return QStringLiteral("en_US"); });
    MyLanguageUtil::clearCurLanguageCode();
}

/// A catalogue text of 300 modules, as a site sends it; of every kind, or
/// all Bibles so that one list holds all 300 rows.
QString catalogueOf300(bool allBibles = false)
{
    QString text = QStringLiteral("<source>\n");
    const MyVector<QString> codes = MyModule::getAllDownloadableModuleTypes();
    for (int i = 0; i < 300; ++i) {
        MyModule m(codes.elementAt(i % codes.size()));
        if (allBibles)
            m.setDbXMLtype(QStringLiteral("BIBLE"));
        m.moduleCode += QString::number(i);
        m.moduleDate = Date::fromDateAndTime(2024, 1, 1, 12);
        text += m.getModuleXML() + QStringLiteral("\n");
    }
    return text + QStringLiteral("</source>\n");
}

// Reading and storing a 300-module catalogue once its bytes are in.
void BM_RefreshCatalogueOf300(benchmark::State& state)
{
    FakeNativeServices services;
    fixLanguage();
    MyDbUtil::initPaths();
    const QString text = catalogueOf300();
    for (auto _ : state) {
        MyDownloadSite site(-1, QStringLiteral("bench"), MyVector<QString>({QStringLiteral("http://127.0.0.1/x")}));
        site.importModuleXML(text);
        site.refreshModuleDb(true);
        benchmark::DoNotOptimize(site.moduleV.size());
    }
    AppUtil::releaseDatabases();
}
BENCHMARK(BM_RefreshCatalogueOf300)->Unit(benchmark::kMillisecond);

// The download screen with 300 rows in one list, to its first painted page
// inside the program's window.
void BM_DownloadScreenFirstPage(benchmark::State& state)
{
    FakeNativeServices services;
    fixLanguage();
    MyDbUtil::initPaths();
    // The screen's own refresh goes nowhere: a closed loopback port.
    MyDownloadHost::setRoot(QStringLiteral("http://127.0.0.1:9"));
    MyDownloadSite site(-1, QStringLiteral("bench"), MyVector<QString>());
    site.importModuleXML(catalogueOf300(true));
    // The system database is open long before the screen is.
    AppUtil::getSysDataDb();
    QWidget window;
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto screen = std::make_shared<MyDownloadActivity>();
        screen->setCurrentSite(std::make_shared<MyDownloadSite>(site));
        // The end of a load: the Bible list of the site opens.
        screen->loadSiteModules2({});
        ViewState viewState;
        QWidget* root = screen->getStackSubPanelContentLayout(&viewState);
        root->setParent(&window);
        root->setGeometry(window.rect());
        root->show();
        QApplication::processEvents();
        window.repaint();
        int rows = 0;
        for (int g = 0; g < screen->getModuleAdapter()->getGroupCount(); ++g)
            rows += screen->getModuleAdapter()->getChildrenCount(g);
        if (rows != 300)
            state.SkipWithError("the Bible list does not hold 300 rows");
    }
    MyDbUtil::releaseInstance();
    AppUtil::releaseDatabases();
}
BENCHMARK(BM_DownloadScreenFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
