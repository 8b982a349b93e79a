#pragma once
// Runs a coroutine to its end in a nested event loop and hands back its
// result or rethrows its failure. (QCoro::waitFor never returns when the
// coroutine raises.)

#include <QEventLoop>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace awaittask_detail {

template <class T>
struct State {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
};

template <>
struct State<void> {
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
};

template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<State<T>> state)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            state->value.emplace(co_await std::move(task));
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    state->loop.quit();
}

} // namespace awaittask_detail

/// The coroutine's result; its exception is rethrown. Fails the wait with
/// std::runtime_error after timeoutMs of real time.
template <class T>
T awaitTask(QCoro::Task<T> task, int timeoutMs = 30000)
{
    // Shared with the coroutine, which may outlive a wait that timed out.
    auto state = std::make_shared<awaittask_detail::State<T>>();
    awaittask_detail::drive(std::move(task), state);
    if (!state->done) {
        QTimer::singleShot(timeoutMs, &state->loop, [s = state.get()] { s->loop.quit(); });
        state->loop.exec();
    }
    if (!state->done)
        throw std::runtime_error("awaitTask: the coroutine did not finish in time");
    if (state->error)
        std::rethrow_exception(state->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*state->value);
}
