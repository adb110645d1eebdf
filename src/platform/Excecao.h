#pragma once
// The program's own exceptions. Their text is meant for the user: whoever
// catches an Excecao at the top shows texto() in a message box.
#include <QString>
#include <stdexcept>

namespace vivez {

class Excecao : public std::runtime_error {
public:
    explicit Excecao(const QString& texto)
        : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// A text that should hold a number and does not.
class ErroConversao : public Excecao {
public:
    using Excecao::Excecao;
};

} // namespace vivez
