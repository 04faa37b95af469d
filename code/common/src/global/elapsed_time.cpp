/*
 * Logs, when an instance is destroyed, its message and the milliseconds since construction.
 */
#include "global/elapsed_time.h"
#include "global/welding_log.h"

#include <QDebug>

ElapsedTime::ElapsedTime(const QString& msg) : msg_(msg) { timer_.start(); }

ElapsedTime::~ElapsedTime() {
  qDebug().noquote() << kWeldingLog << QString("[__elapsed__] %1 cost: %2ms").arg(msg_).arg(timer_.elapsed());
}
