/*
 * Builds one WeldingRpcService, owned through a shared pointer so a server can hold it too, and
 * adds test methods to its dispatcher: arithmetic and type conversions, throwing variants, a call
 * counter, results that are not valid UTF-8 and streamed results. run() passes one request text to
 * HandleRequest2 and returns whatever the reply callback received.
 */
#pragma once
// A service with the real method table plus a few methods whose behaviour
// the tests control, and a helper that runs one request text.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "welding_service/welding_rpc_service.h"

namespace welding_service::testing {

struct ProbeService {
    // Declared before service on purpose: members initialise in declaration order, so the
    // reference below binds to the object this pointer already owns; swapping the two would
    // dereference an empty pointer.
    std::shared_ptr<WeldingRpcService> shared = std::make_shared<WeldingRpcService>();
    WeldingRpcService& service = *shared;
    int touched = 0;

    ProbeService() {
        service.registerInterface(nullptr);
        auto& table = service.dispatcher();
        table.addMethod("test.add", {"a", "b"}, [](int a, int b) { return a + b; });
        table.addMethod("test.scale", {"factor"}, [](double f) { return f * 2.0; });
        table.addMethod("test.flag", {"flag"}, [](bool b) { return !b; });
        table.addMethod("test.count", {"n"}, [](unsigned n) { return n + 1; });
        table.addMethod("test.wide", {"n"}, [](long long n) { return n; });
        table.addMethod("test.sum", {"values"}, [](const std::vector<int>& v) {
            int s = 0;
            for (int x : v) s += x;
            return s;
        });
        table.addMethod("test.name", {"name"}, [](const std::string& s) { return "hello " + s; });
        table.addMethod("test.positional", {}, [](int a) { return a; });
        table.addMethod("test.noargs", {}, [] { return std::string("ok"); });
        // Captures this, so a copied or moved ProbeService would still count on the original; the
        // tests only read touched to see whether the method ran.
        table.addMethod("test.touch", {}, [this] { return ++touched; });
        // Three failure kinds follow: a standard exception, a thrown int that is no exception
        // class, and a JsonRpcException carrying code -32001 and a data object.
        table.addMethod("test.throwsStd", {}, []() -> int { throw std::runtime_error("boom"); });
        table.addMethod("test.throwsOther", {}, []() -> int { throw 42; });
        table.addMethod("test.throwsRpc", {}, []() -> int {
            throw JsonRpcException(-32001, "custom", nlohmann::json{{"x", 1}});
        });
        table.addMethod("test.badUtf8", {}, [] { return std::string("\xff\xfe"); });
        // Results written straight into the reply text.
        table.addMethod("test.streamed", {"text"}, [](const std::string& text) {
            // The text is captured by value because the writer runs later, when the reply is
            // assembled, after the call's argument is gone.
            return StreamedResult{[text](std::string& out) { out += nlohmann::json(text).dump(); }};
        });
        table.addMethod("test.streamedBadUtf8", {}, [] {
            return StreamedResult{[](std::string& out) { out += nlohmann::json("\xff").dump(); }};
        });
    }

    // The reply text; "<no reply>" when the callback was not called.
    std::string run(const std::string& request) {
        // The sentinel tells a callback that never ran apart from an empty reply.
        std::string reply = "<no reply>";
        service.HandleRequest2(request, [&reply](const std::string& r) { reply = r; });
        return reply;
    }
};

}  // namespace welding_service::testing
