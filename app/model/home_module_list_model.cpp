/*
 * Holds the home modules as rows and, at the same index in m_items, a model of each module's
 * items. Both lists have to change together: setModules() swaps them inside one reset,
 * updateModules() changes them row by row when the types line up.
 */
#include "model/home_module_list_model.h"

HomeModuleListModel::HomeModuleListModel(QObject *parent)
    // Modules have no identity of their own; a new list replaces the old one whole.
    : RecordListModel<HomeModule>([](const HomeModule &m) { return m.titleText(); }, parent)
{
}

void HomeModuleListModel::setModules(const QList<HomeModule> &modules)
{
    std::vector<std::unique_ptr<RecordListModel<ModuleItemBo>>> items;
    for (const HomeModule &m : modules) {
        // Photos and text joined serve as the item's key, by which sync() later matches old items
        // to new ones.
        auto model = std::make_unique<RecordListModel<ModuleItemBo>>(
            [](const ModuleItemBo &i) { return i.photosText() + i.textText(); });
        model->reset(m.content);
        items.push_back(std::move(model));
    }
    // The old item models are deleted only after the reset has told the views.
    reset(modules, [&] { m_items.swap(items); });
}

void HomeModuleListModel::updateModules(const QList<HomeModule> &modules)
{
    // The size is compared first, so modules[row] stays in range in the loop.
    bool sameShape = modules.size() == rowCount();
    for (int row = 0; sameShape && row < rowCount(); ++row)
        sameShape = at(row).type == modules[row].type;
    if (!sameShape) {
        setModules(modules);
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        if (at(row) == modules[row])
            continue;
        // Runs before replace(), because at(row) must still hold the old content for this
        // comparison.
        if (at(row).content != modules[row].content)
            m_items[std::size_t(row)]->sync(modules[row].content);
        replace(row, modules[row]);
    }
}

RecordListModel<ModuleItemBo> *HomeModuleListModel::itemsAt(int row) const
{
    return row >= 0 && row < int(m_items.size()) ? m_items[std::size_t(row)].get() : nullptr;
}

QHash<int, QByteArray> HomeModuleListModel::extraRoleNames() const
{
    return {{firstExtraRole(), QByteArrayLiteral("items")}};
}

QVariant HomeModuleListModel::extraData(int row, int role) const
{
    if (role != firstExtraRole())
        return {};
    // The views read the role as a plain QObject pointer.
    return QVariant::fromValue(static_cast<QObject *>(itemsAt(row)));
}
