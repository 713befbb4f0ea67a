// The answers the listener finishes for their peers, and the places they hold
// (finishing_answers.h).
#include "finishing_answers.h"

#include <algorithm>
#include <mutex>

#include "room_server.h"

namespace talvex::net {

namespace {

// Keeps the answers still waiting on their peers in one vector and moves them on as poll reports
// their sockets ready. Answers come in through take_handed or add, which makes one give way when
// the places are full. poll_entries lists the sockets in vector order and advance_polled pairs
// them back by index, so erasing an answer between the two calls would shift the pairing.
bool closed(const FinishingAnswer &answer) {
    return answer.waiting_on() == FinishingAnswer::Wait::none;
}

short events_for(const FinishingAnswer &answer) {
    return answer.waiting_on() == FinishingAnswer::Wait::to_send ? POLLOUT : POLLIN;
}

}  // namespace

void FinishingAnswers::take_handed(RoomServerState &state) {
    std::vector<FinishingAnswer> handed;
    {
        // The lock covers only the swap, so threads handing answers over do not wait while the
        // batch is added.
        std::lock_guard<std::mutex> lock(state.handed_answers.lock);
        handed.swap(state.handed_answers.answers);
    }
    const Clock::time_point now = Clock::now();
    for (FinishingAnswer &answer : handed) {
        answer.mark_handed_over(now);
        add(state, std::move(answer));
    }
}

void FinishingAnswers::add(RoomServerState &state, FinishingAnswer answer) {
    // The newcomer is not yet in answers_, so it cannot be the one chosen to give way.
    if (answers_.size() >= kMaxFinishingAnswers) {
        auto giving_way = longest_waiting_of_busiest_address();
        giving_way->give_up(state);
        answers_.erase(giving_way);
    }
    answers_.push_back(std::move(answer));
}

std::map<uint32_t, size_t> FinishingAnswers::places_by_address() const {
    std::map<uint32_t, size_t> held;
    for (const FinishingAnswer &answer : answers_) ++held[answer.peer().address];
    return held;
}

std::vector<FinishingAnswer>::iterator FinishingAnswers::longest_waiting_of_busiest_address() {
    // Needs at least one answer, as the maximum of an empty map cannot be dereferenced; add calls
    // this only when full. Between addresses holding equally many, the lowest wins.
    const std::map<uint32_t, size_t> held = places_by_address();
    const uint32_t busiest =
        std::max_element(held.begin(), held.end(), [](const auto &a, const auto &b) { return a.second < b.second; })
            ->first;
    auto longest = answers_.end();
    for (auto it = answers_.begin(); it != answers_.end(); ++it) {
        if (it->peer().address != busiest) continue;
        if (longest == answers_.end() || it->waiting_since() < longest->waiting_since()) longest = it;
    }
    return longest;
}

void FinishingAnswers::poll_entries(std::vector<pollfd> &entries) const {
    for (const FinishingAnswer &answer : answers_) entries.push_back(pollfd{answer.fd(), events_for(answer), 0});
}

void FinishingAnswers::advance_polled(RoomServerState &state, const std::vector<pollfd> &entries, size_t first) {
    for (size_t i = 0; i < answers_.size() && first + i < entries.size(); ++i) {
        // With first at 3, answer 0 reads entry 3. Any nonzero revents counts, so errors and
        // hang-ups reach advance too.
        if (entries[first + i].revents != 0) answers_[i].advance(state);
    }
    // Erasing waits until the loop is done, because it would shift the indexes.
    std::erase_if(answers_, closed);
}

void FinishingAnswers::expire(RoomServerState &state, Clock::time_point now) {
    for (FinishingAnswer &answer : answers_) {
        if (answer.expired(now)) answer.give_up(state);
    }
    std::erase_if(answers_, closed);
}

}  // namespace talvex::net
