/*
 * Declares the controller behind a list of purchases: onReload() fills its model from the user
 * provider, and open() leads from a row to another page.
 */
#pragma once

#include "bo/vip_record_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class Pages;
class UserProvider;
// State of the membership purchase list.
class VipBuyListController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(RecordListModelBase *records READ records CONSTANT)
public:
    explicit VipBuyListController(UserProvider *userApi, Pages *pages, QObject *parent = nullptr);
    RecordListModel<VipRecordBo> *records() const { return m_records; }

    QCoro::Task<> onReload() override;
    // Opens the songs of that purchase's package.
    Q_INVOKABLE void open(int row);

private:
    UserProvider *m_userApi;
    Pages *m_pages;
    // Created once and never replaced: a reload changes its content, so records can be CONSTANT.
    RecordListModel<VipRecordBo> *m_records;
};
