#pragma once
// A page's periodic read of the robot that can fail (link lost, controller stopped). Each failed
// read may have waited for the proxy's request time-out on the GUI thread, so after a failure the
// read rests for a retry interval instead of running on every tick; the first failure of a streak
// and the first success after it are logged once each. GUI thread only.
#include <QDebug>
#include <QString>

#include <chrono>
#include <exception>

#include "global/welding_log.h"

namespace welding {

class PacedRead {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kRetryInterval{1000};

    // `failed_text` takes the failure's reason as %1.
    PacedRead(QString failed_text, QString recovered_text)
        : failed_text_(std::move(failed_text)), recovered_text_(std::move(recovered_text)) {}

    // Runs `read` unless the last failure is less than the retry interval ago. True when it ran
    // and returned; an exception it throws is a failure, contained here.
    template <class F>
    bool run(F&& read) noexcept {
        if (failing_ && Clock::now() - failed_at_ < kRetryInterval) return false;
        try {
            read();
        } catch (const std::exception& e) {
            fail(e.what());
            return false;
        } catch (...) {
            fail("unknown error");
            return false;
        }
        if (failing_) qInfo().noquote() << QString::fromLatin1(kWeldingLog) + recovered_text_;
        failing_ = false;
        return true;
    }

    bool failing() const { return failing_; }

private:
    void fail(const char* reason) {
        if (!failing_)
            qWarning().noquote() << QString::fromLatin1(kWeldingLog) + failed_text_.arg(QString::fromUtf8(reason));
        failing_ = true;
        failed_at_ = Clock::now();
    }

    QString failed_text_;
    QString recovered_text_;
    bool failing_ = false;
    Clock::time_point failed_at_;
};

}  // namespace welding
