#pragma once
// The file calls of the C library that the program's writers make (write,
// fsync, rename, link, unlink, rmdir), seen or made to fail by a test. The test
// executable defines them in front of the C library's own, so every call of
// the process reaches them: while a `FalhaSistema` lives, each call goes
// first to its hook, which returns the error number the call fails with, or
// 0 to let it run. Without one, every call runs as usual.
//
//     teste::FalhaSistema f([](const teste::ChamadaSistema& c) { return c.nome == "fsync" ? EIO : 0; });
#include <QString>

#include <functional>
#include <string_view>

namespace vivez::teste {

struct ChamadaSistema {
    std::string_view nome;   // "write", "fsync", "rename", "link", "unlink" or "rmdir"
    QString de;              // the path (the first one of rename and link; the open file's for write and fsync)
    QString para;            // the second path of rename and link
};

class FalhaSistema {
public:
    using Gancho = std::function<int(const ChamadaSistema&)>;
    explicit FalhaSistema(Gancho gancho);
    ~FalhaSistema();
    FalhaSistema(const FalhaSistema&) = delete;
    FalhaSistema& operator=(const FalhaSistema&) = delete;

private:
    Gancho m_gancho;
};

} // namespace vivez::teste
