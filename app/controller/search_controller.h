#pragma once

#include "bo/search_bo.h"
#include "controller/base_controller.h"
#include "model/record_list_model.h"

class Pages;
class SearchProvider;
class ToastUtil;
// State of the search tab: the query as typed, the two result sections with their collapse
// flags, and the results' scroll position, kept while the tab's route lives.
class SearchController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool songsCollapsed READ songsCollapsed WRITE setSongsCollapsed NOTIFY collapsedChanged)
    Q_PROPERTY(bool singersCollapsed READ singersCollapsed WRITE setSingersCollapsed NOTIFY collapsedChanged)
    Q_PROPERTY(RecordListModelBase *songs READ songs CONSTANT)
    Q_PROPERTY(RecordListModelBase *singers READ singers CONSTANT)
    Q_PROPERTY(qreal scrollPosition MEMBER m_scrollPosition NOTIFY scrollPositionChanged)
    Q_PROPERTY(int maxQueryLength READ maxQueryLengthValue CONSTANT)
public:
    // A collapsed section shows this many entries.
    static constexpr int collapsedCount = 5;
    // Longer queries are cut by the field and refused here.
    static constexpr int maxQueryLength = 100;

    explicit SearchController(SearchProvider *searchApi, ToastUtil *toasts, Pages *pages, PlayQueue play,
                              QObject *parent = nullptr);

    static int maxQueryLengthValue() { return maxQueryLength; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool songsCollapsed() const { return m_songsCollapsed; }
    void setSongsCollapsed(bool collapsed);
    bool singersCollapsed() const { return m_singersCollapsed; }
    void setSingersCollapsed(bool collapsed);
    RecordListModel<SongBo> *songs() const { return m_songs; }
    RecordListModel<SingerBo> *singers() const { return m_singers; }

    void onInit() override;
    // Searches for the query as it stands, spaces included; an empty one sends nothing.
    QCoro::Task<> search();
    Q_INVOKABLE void searchNow() { search(); }
    Q_INVOKABLE void playSong(int row);
    Q_INVOKABLE void openSinger(int row);

    // Menksoft, standard Mongolian, printable ASCII and the joiners and spaces the script
    // uses; anything else (control characters, emoji, other private-use text) the service
    // cannot match.
    static bool isSearchable(const QString &query);

Q_SIGNALS:
    void queryChanged();
    void collapsedChanged();
    void scrollPositionChanged();

private:
    SearchProvider *m_searchApi;
    ToastUtil *m_toasts;
    Pages *m_pages;
    PlayQueue m_play;
    QString m_query;
    bool m_songsCollapsed = true;
    bool m_singersCollapsed = true;
    qreal m_scrollPosition = 0;
    RecordListModel<SongBo> *m_songs;
    RecordListModel<SingerBo> *m_singers;
};
