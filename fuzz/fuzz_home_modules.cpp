// The home answer's module list: decoded as the home endpoint does, shown through the home
// model, and brought from one list to another by the row-by-row sync.
#include "fuzz_check.h"

#include "api/base_api_provider.h"
#include "bo/home_module.h"
#include "model/home_module_list_model.h"

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <algorithm>

namespace {

// Every role of every row, as a view would read them.
void readAll(const QAbstractItemModel &model)
{
    const QList<int> roles = model.roleNames().keys();
    for (int row = 0; row < model.rowCount(); ++row) {
        for (const int role : roles)
            (void)model.data(model.index(row, 0), role);
    }
}

void syncTo(RecordListModel<HomeModule> &model, const QList<HomeModule> &next)
{
    model.sync(next);
    // The model ends as the list it was given, row for row.
    FUZZ_CHECK(model.items() == next);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (!doc.isObject())
        return 0;
    const Result<QList<HomeModule>> decoded = BaseApiProvider::listKeepingGood<HomeModule>(doc.object());
    if (!decoded.isOk())
        return 0;
    const QList<HomeModule> &modules = decoded.value();

    HomeModuleListModel home;
    QAbstractItemModelTester homeTester(&home, QAbstractItemModelTester::FailureReportingMode::Fatal);
    home.setModules(modules);
    FUZZ_CHECK(home.rowCount() == modules.size());
    readAll(home);
    for (int row = 0; row < home.rowCount(); ++row) {
        const RecordListModel<ModuleItemBo> *items = home.itemsAt(row);
        FUZZ_CHECK(items && items->rowCount() == modules.at(row).content.size());
        readAll(*items);
    }
    home.setModules({});
    FUZZ_CHECK(home.rowCount() == 0);

    // Titles repeat and go missing in real answers, which is what the sync's key matching
    // has to survive.
    RecordListModel<HomeModule> synced([](const HomeModule &m) { return m.titleText(); });
    QAbstractItemModelTester syncTester(&synced, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<HomeModule> reversed = modules;
    std::reverse(reversed.begin(), reversed.end());
    syncTo(synced, modules.mid(0, modules.size() / 2));
    syncTo(synced, modules);
    syncTo(synced, reversed);
    syncTo(synced, modules.mid(modules.size() / 3));
    readAll(synced);
    syncTo(synced, {});
    return 0;
}
