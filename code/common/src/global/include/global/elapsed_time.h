#pragma once
// Block timer: logs "[__elapsed__] <name> cost: <n>ms" at debug level when it goes out of scope.
#include <QElapsedTimer>
#include <QString>

class ElapsedTime {
 public:
  explicit ElapsedTime(const QString& msg);
  ~ElapsedTime();
  ElapsedTime(const ElapsedTime&) = delete;
  ElapsedTime& operator=(const ElapsedTime&) = delete;

 private:
  QString msg_;
  QElapsedTimer timer_;
};
