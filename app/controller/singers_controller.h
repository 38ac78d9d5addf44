#pragma once

#include "bo/singer_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class Pages;
class SingerProvider;
// State of the singer list, filtered by the first letter the server matches.
class SingersController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(RecordListModelBase *singers READ singers CONSTANT)
public:
    explicit SingersController(SingerProvider *singerApi, Pages *pages, QObject *parent = nullptr);
    RecordListModel<SingerBo> *singers() const { return m_singers; }

    // All singers again, whatever letter the board shows.
    QCoro::Task<> onReload() override;
    // An empty letter lists every singer.
    QCoro::Task<> load(QString letter);
    Q_INVOKABLE void loadLetter(const QString &letter) { load(letter); }
    Q_INVOKABLE void open(int row);

private:
    SingerProvider *m_singerApi;
    Pages *m_pages;
    RecordListModel<SingerBo> *m_singers;
};
