#pragma once
// The one way the program talks to the user through message and input boxes.
// Every box goes through here, so that tests and the driver can see each one
// and answer it instead of a person.
#include <QString>
#include <QStringList>
#include <functional>

namespace vivez {

enum class IconeMensagem { Nenhum, Informacao, Aviso, Erro, Pergunta };

struct Mensagem {
    QString titulo;          // caption of the box
    QString texto;           // text; '\n' breaks a line
    IconeMensagem icone = IconeMensagem::Nenhum;
    QStringList botoes;      // button texts, left to right
    int padrao = 0;          // index of the default button
    int escape = -1;         // index chosen by Esc / closing the box (-1: the default)
    bool entrada = false;    // an input box: `valor` holds the text typed
    QString valor;           // input box: initial value, and the answer
};

// Button texts shared by the standard boxes.
namespace Botao {
inline const QString Ok = QStringLiteral("OK");
inline const QString Sim = QStringLiteral("Sim");
inline const QString Nao = QStringLiteral("Não");
inline const QString Cancelar = QStringLiteral("Cancelar");
}

// Answers a box instead of the user. Returns the index of the button chosen;
// for an input box it may change `m.valor`. Installed by tests and the driver.
using RespondeMensagem = std::function<int(Mensagem& m)>;

class Mensagens {
public:
    // Shows the box (or hands it to the installed answerer) and returns the
    // index of the chosen button; -1 when a box is cancelled without a button.
    static int mostra(Mensagem& m);

    static void informa(const QString& titulo, const QString& texto);   // OK, information icon
    static void aviso(const QString& titulo, const QString& texto);     // OK, warning icon
    static void erro(const QString& titulo, const QString& texto);      // OK, error icon
    static void texto(const QString& titulo, const QString& texto);     // OK, no icon (ShowMessage)
    // Yes/No question; true when "Sim" was chosen. `padraoSim` picks the default button.
    static bool confirma(const QString& titulo, const QString& texto, bool padraoSim = true,
                         IconeMensagem icone = IconeMensagem::Pergunta);
    // Input box; returns false when cancelled. `valor` holds the initial text and the answer.
    static bool entrada(const QString& titulo, const QString& rotulo, QString& valor);

    static void instalaRespondedor(RespondeMensagem r);
    static void removeRespondedor();
    static bool temRespondedor();
};

// A recorder for tests: keeps every box shown and answers from a queue of
// button texts (then the default button).
class GravadorMensagens {
public:
    GravadorMensagens();
    ~GravadorMensagens();
    GravadorMensagens(const GravadorMensagens&) = delete;
    GravadorMensagens& operator=(const GravadorMensagens&) = delete;

    void responde(const QString& textoBotao);           // next answer by button text
    void respondeEntrada(const QString& valor, bool ok = true); // next answer of an input box
    const QList<Mensagem>& mostradas() const { return m_mostradas; }
    QStringList textos() const;                          // "caption | text" of each box
    void limpa() { m_mostradas.clear(); }

private:
    QList<Mensagem> m_mostradas;
    QStringList m_respostas;
    RespondeMensagem m_anterior;
};

} // namespace vivez
