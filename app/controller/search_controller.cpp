/*
 * Runs the search tab: takes the typed query, checks it, asks the search provider and spreads the
 * answer over a song model and a singer model. The load state tells the view which of empty,
 * loading, error or success to show. Rows of the two models then lead to the play queue or to the
 * singer's page.
 */
#include "controller/search_controller.h"

#include "api/search_provider.h"
#include "menksoft/app_strings.h"
#include "main/pages.h"
#include "service/play_service.h"
#include "util/toast_util.h"

SearchController::SearchController(SearchProvider *searchApi, ToastUtil *toasts, Pages *pages, PlayQueue play,
                                   QObject *parent)
    : BaseController(parent), m_searchApi(searchApi), m_toasts(toasts), m_pages(pages), m_play(std::move(play)),
      m_songs(new RecordListModel<SongBo>([](const SongBo &s) { return s.id; }, this)),
      m_singers(new RecordListModel<SingerBo>([](const SingerBo &s) { return s.id; }, this))
{
}

void SearchController::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
}

void SearchController::setSongsCollapsed(bool collapsed)
{
    if (collapsed == m_songsCollapsed)
        return;
    m_songsCollapsed = collapsed;
    Q_EMIT collapsedChanged();
}

void SearchController::setSingersCollapsed(bool collapsed)
{
    if (collapsed == m_singersCollapsed)
        return;
    m_singersCollapsed = collapsed;
    Q_EMIT collapsedChanged();
}

void SearchController::onInit()
{
    // Nothing has been searched yet, so the tab starts out empty.
    setLoadState({}, LoadStatus::empty);
    BaseController::onInit();
}

bool SearchController::isSearchable(const QString &query)
{
    // The size counts UTF-16 units, as does the loop below. An emoji such as U+1F600 arrives as
    // 0xD83D and 0xDE00, which lie in none of the ranges, so it is refused.
    if (query.size() > maxQueryLength)
        return false;
    for (const QChar c : query) {
        const char16_t u = c.unicode();
        const bool menksoft = u >= 0xE234 && u <= 0xE34F;
        const bool mongolian = u >= 0x1800 && u <= 0x18AF;
        const bool ascii = u >= 0x20 && u < 0x7F;
        const bool joinerOrSpace = u == 0x200C || u == 0x200D || u == 0x202F || u == 0x00A0;
        if (!menksoft && !mongolian && !ascii && !joinerOrSpace)
            return false;
    }
    return true;
}

QCoro::Task<> SearchController::search()
{
    setSongsCollapsed(true);
    setSingersCollapsed(true);
    // A copy, because the field can change while the request is pending.
    const QString query = m_query;
    if (query.isEmpty()) {
        setLoadState({}, LoadStatus::empty);
        co_return;
    }
    if (!isSearchable(query)) {
        // A refused query leaves the load state and the earlier results alone; only the sections
        // have been collapsed.
        m_toasts->show(Strings::get(QStringLiteral("failed")));
        co_return;
    }
    QPointer<SearchController> self(this);
    // Set before the serial is read, so that this search's own change of state does not count as a
    // newer one.
    setLoadState({}, LoadStatus::loading);
    // A newer search (or state) replaces this one: its late answer must not show results
    // for a query no longer in the field.
    const quint64 serial = stateSerial();
    const std::optional<SearchBo> result = co_await m_searchApi->search(query);
    if (!self || stateSerial() != serial)
        co_return;
    if (!result) {
        // On an error or an empty answer the models keep their earlier rows; only the load state
        // changes.
        setLoadState({}, LoadStatus::error);
    } else if (result->list.isEmpty() && result->singer.isEmpty()) {
        setLoadState({}, LoadStatus::empty);
    } else {
        // The rows and the scroll position are in place before success is announced, so the view
        // does not show old rows under the new state.
        m_songs->reset(result->list);
        m_singers->reset(result->singer);
        m_scrollPosition = 0;
        Q_EMIT scrollPositionChanged();
        setLoadState(QVariant::fromValue(*result), LoadStatus::success);
    }
}

void SearchController::playSong(int row)
{
    // Passes on this one song, not the list of results. A row outside the model is ignored.
    if (m_play && row >= 0 && row < m_songs->rowCount())
        m_play()->play(m_songs->at(row));
}

void SearchController::openSinger(int row)
{
    // A singer without an id has no page to open. The range is tested first, since at() needs a
    // valid row.
    if (row < 0 || row >= m_singers->rowCount() || m_singers->at(row).id.isEmpty())
        return;
    m_pages->to(VarunoPage::singer, {{QStringLiteral("id"), m_singers->at(row).id}});
}
