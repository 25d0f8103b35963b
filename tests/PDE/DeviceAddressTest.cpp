// Classifying device URIs and finding the host to walk.
#include "PanelFixture.h"

#include <DeviceAddress.h>

using namespace PDE;

TEST(DeviceAddress, ProtocolByScheme) {
    struct Case {
        const char* uri;
        int16_t code;
    };
    const Case cases[] = {
        {"lpd://192.168.0.20/queue", 0},
        {"mdns://Office._printer._tcp.local", 1},
        {"dnssd://Office._ipp._tcp.local/", 1},
        {"pap://zone/printer", 2},
        {"usb://Ostra/ZR-K5100", 3},
        {"MDNS://Office._printer._tcp.local", -1},
        {"socket://192.168.0.20", -1},
        {"ipp://printer/ipp/print", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const QString uri = QString::fromLatin1(c.uri);
        EXPECT_EQ(PDECommon::commoniGetProtocolByUrl(&uri), c.code) << c.uri;
    }
    EXPECT_EQ(PDECommon::commoniGetProtocolByUrl(nullptr), -1);

    PrintHost::PMPrintSession session;
    EXPECT_EQ(PDECommon::commoniGetProtocol(&session), -1);
    session.setCurrentPrinter(std::make_shared<PrintHost::PMPrinter>("Q", std::nullopt));
    EXPECT_EQ(PDECommon::commoniGetProtocol(&session), -1);
    session.setCurrentPrinter(std::make_shared<PrintHost::PMPrinter>("Q", "usb://Ostra/ZR-K5100"));
    EXPECT_EQ(PDECommon::commoniGetProtocol(&session), 3);
}

TEST(DeviceAddress, HostToWalk) {
    QStringList asked;
    setBonjourResolver([&](const QString& name, const QString& type, const QString& domain,
                           int timeoutMs) -> std::optional<QString> {
        asked << name + "|" + type + "|" + domain + "|" + QString::number(timeoutMs);
        if (name == u"Office Printer")
            return QStringLiteral("10.1.2.3");
        return std::nullopt;
    });
    struct Case {
        const char* uri;
        const char* host; // null: no walk
    };
    const Case cases[] = {
        {"lpd://192.168.0.20:515/queue", "192.168.0.20"},
        {"lpd://printer.example/queue", "printer.example"},
        {"lpd:///queue", nullptr},
        // Only a host name or IPv4 address is walked: never "fe80", an empty
        // host, the user's name or an escaped name.
        {"lpd://[fe80::1]/q", nullptr},
        {"lpd://[::1]:515/q", nullptr},
        {"lpd://user@192.168.0.20/q", nullptr},
        {"lpd://user:secret@192.168.0.20/q", nullptr},
        {"lpd://printer%2Dx/q", nullptr},
        {"lpd://-printer/q", nullptr},
        {"lpd://Printer-2.example./q?waitjob=false", "Printer-2.example."},
        {"dnssd://Office%20Printer._printer._tcp.local./?uuid=1", "10.1.2.3"},
        {"mdns://Lab._printer._tcp.local", nullptr},
        {"socket://192.168.0.20:9100", nullptr},
        {"usb://Ostra/ZR-K5100", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QByteArray> host = walkHostForDeviceURI(QString::fromLatin1(c.uri));
        if (c.host)
            EXPECT_EQ(host.value_or("(none)"), QByteArray(c.host)) << c.uri;
        else
            EXPECT_FALSE(host) << c.uri;
    }
    setBonjourResolver(nullptr);
    EXPECT_EQ(asked, (QStringList{"Office Printer|_printer._tcp|local|1000",
                                  "Lab|_printer._tcp|local|1000"}));
}
