#pragma once

#include "bo/home_module.h"
#include "model/record_list_model.h"

#include <memory>
#include <vector>

// The home modules in the server's order, each with its items as a model of their own (the
// "items" role), so every band of the home screen is a model view.
class HomeModuleListModel : public RecordListModel<HomeModule>
{
public:
    explicit HomeModuleListModel(QObject *parent = nullptr);

    // A new list of modules: the item models are made anew.
    void setModules(const QList<HomeModule> &modules);
    // The fresh answer over the one drawn: rows of the same kind change in place (their
    // bands keep their delegates), only the rows that differ are told; another shape resets.
    void updateModules(const QList<HomeModule> &modules);
    RecordListModel<ModuleItemBo> *itemsAt(int row) const;

protected:
    QHash<int, QByteArray> extraRoleNames() const override;
    QVariant extraData(int row, int role) const override;

private:
    std::vector<std::unique_ptr<RecordListModel<ModuleItemBo>>> m_items;
};
