#pragma once
// IPv4 address editor of four touch-friendly fields: each takes 0 to 255, focus moves on after a
// full three-digit octet or a typed dot and back after Backspace in an empty field, and every
// change is announced with the whole address. Static checks validate addresses and masks.
// GUI thread only; checkIPAvailable blocks its caller for up to 30 s.
#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;

class IPAddress : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString ip READ getIP WRITE setIpText)

public:
    explicit IPAddress(QWidget* parent = nullptr);

    QString getIP() const { return ip; }
    QSize sizeHint() const override { return {250, 20}; }
    QSize minimumSizeHint() const override { return {30, 10}; }

public slots:
    // Fills the fields from "a.b.c.d"; a part that is not an octet clears its field. Any other
    // number of parts changes nothing. getIP() is then the address last signalled.
    void setIP(const QString& ip);
    // Clears the four fields (each emits ipChanged) and focuses the first.
    void clear();

    static bool checkIP(const QString& ip_string);
    // Pings an address once ("ping -c 1 -W 1"); true when nothing answered. Only a text that
    // passes checkIP reaches ping: anything else is false without starting a process.
    static bool checkIPAvailable(const QString& ip_string);
    static bool checkSubnetMasks(const QString& ip_string);
    static bool isSameSubnet(const QString& ip_address, const QString& ip_gateway,
                             const QString& subnet_mask);

signals:
    void ipChanged(const QString& ip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void textChanged(const QString& text);

private:
    void setIpText(const QString& text);
    QString composeNumeric() const;

    QLabel* labDot1;
    QLabel* labDot2;
    QLabel* labDot3;
    QLineEdit* txtIP1;
    QLineEdit* txtIP2;
    QLineEdit* txtIP3;
    QLineEdit* txtIP4;
    QString ip;
};
