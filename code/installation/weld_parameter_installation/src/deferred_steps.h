#pragma once
// Steps the page defers to its event loop (zero-time single shots), each waiting at most once: a
// step asked for again before it ran would redo the same work on the same table, so filling a
// table of many rows runs each step once rather than once per row. Steps run in the order in
// which they were first asked for; nothing thrown leaves them.

#include <QDebug>
#include <QObject>
#include <QTimer>
#include <exception>
#include <set>
#include <utility>

#include "global/welding_log.h"

class DeferredSteps {
public:
    // Steps run with `context` and are dropped with it.
    explicit DeferredSteps(QObject* context) : context_(context) {}

    // Queues `step` under `id`, unless a step of that id is waiting already.
    template <typename Step>
    void request(int id, Step step) {
        if (!waiting_.insert(id).second) return;
        QTimer::singleShot(0, context_, [this, id, step = std::move(step)]() {
            waiting_.erase(id);
            try {
                step();
            } catch (const std::exception& e) {
                qCritical().noquote() << kWeldingLog << "deferred page step failed:" << e.what();
            }
        });
    }

private:
    QObject* context_;
    std::set<int> waiting_;
};
