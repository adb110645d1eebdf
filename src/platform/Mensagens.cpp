/*
 * Shows message boxes and text prompts through one entry point, mostra, which hands the message to
 * an installed responder or builds a Qt dialog, and returns the index of the chosen button. The
 * other functions fill a Mensagem and call mostra. The responder lives in one function-local
 * static, so installing one replaces it for the whole process. GravadorMensagens installs a
 * responder for its lifetime that answers from a queue of replies and records every message, then
 * puts back the responder it found.
 */
#include "platform/Mensagens.h"

#include <QApplication>
#include <QCursor>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vivez {

namespace {
// An empty responder means real dialogs are shown.
RespondeMensagem& respondedor()
{
    static RespondeMensagem r;
    return r;
}

QMessageBox::Icon iconeQt(IconeMensagem i)
{
    switch (i) {
    case IconeMensagem::Informacao: return QMessageBox::Information;
    case IconeMensagem::Aviso: return QMessageBox::Warning;
    case IconeMensagem::Erro: return QMessageBox::Critical;
    case IconeMensagem::Pergunta: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// A box is answered under the ordinary cursor, even while a save shows the
// busy one.
class CursorComum {
public:
    // Only a GUI application with an override cursor counts as busy; the arrow is pushed on top of
    // that cursor and popped in the destructor, so the busy cursor returns afterwards.
    CursorComum()
        : m_ocupado(qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                    && QGuiApplication::overrideCursor())
    {
        if (m_ocupado)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~CursorComum()
    {
        if (m_ocupado)
            QGuiApplication::restoreOverrideCursor();
    }
    CursorComum(const CursorComum&) = delete;
    CursorComum& operator=(const CursorComum&) = delete;

private:
    bool m_ocupado;
};

void umBotao(const QString& titulo, const QString& texto, IconeMensagem icone)
{
    Mensagem m;
    m.titulo = titulo;
    m.texto = texto;
    m.icone = icone;
    m.botoes = {Botao::Ok};
    Mensagens::mostra(m);
}
} // namespace

int Mensagens::mostra(Mensagem& m)
{
    // A message with no buttons gets OK, except an input prompt.
    if (m.botoes.isEmpty() && !m.entrada)
        m.botoes = {Botao::Ok};
    const CursorComum cursor;
    // A responder answers before any dialog is built.
    if (respondedor())
        return respondedor()(m);

    // The prompt returns 0 and writes the typed text back into m.valor, or returns -1 when
    // cancelled.
    if (m.entrada) {
        bool ok = false;
        const QString v = QInputDialog::getText(QApplication::activeWindow(), m.titulo, m.texto,
                                                QLineEdit::Normal, m.valor, &ok);
        if (!ok)
            return -1;
        m.valor = v;
        return 0;
    }
    QMessageBox box(iconeQt(m.icone), m.titulo, m.texto, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QPushButton*> botoes;
    // Every button has the same role, so the answer is found by pointer, not by role.
    for (const QString& b : m.botoes)
        botoes << box.addButton(b, QMessageBox::AcceptRole);
    if (m.padrao >= 0 && m.padrao < botoes.size())
        box.setDefaultButton(botoes[m.padrao]);
    // Escape falls back to the default button when none is given.
    const int esc = m.escape >= 0 ? m.escape : m.padrao;
    if (esc >= 0 && esc < botoes.size())
        box.setEscapeButton(botoes[esc]);
    box.exec();
    const int i = botoes.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    // A box closed without a click returns the escape index, or -1 when there is neither an escape
    // nor a default.
    return i >= 0 ? i : esc;
}

void Mensagens::informa(const QString& t, const QString& x) { umBotao(t, x, IconeMensagem::Informacao); }
void Mensagens::aviso(const QString& t, const QString& x) { umBotao(t, x, IconeMensagem::Aviso); }
void Mensagens::erro(const QString& t, const QString& x) { umBotao(t, x, IconeMensagem::Erro); }
void Mensagens::texto(const QString& t, const QString& x) { umBotao(t, x, IconeMensagem::Nenhum); }

bool Mensagens::confirma(const QString& titulo, const QString& texto, bool padraoSim, IconeMensagem icone)
{
    Mensagem m;
    m.titulo = titulo;
    m.texto = texto;
    m.icone = icone;
    m.botoes = {Botao::Sim, Botao::Nao};
    m.padrao = padraoSim ? 0 : 1;
    // Escape is "No", so closing the box counts as a refusal.
    m.escape = 1;
    return mostra(m) == 0;
}

bool Mensagens::entrada(const QString& titulo, const QString& rotulo, QString& valor)
{
    Mensagem m;
    m.titulo = titulo;
    m.texto = rotulo;
    m.entrada = true;
    m.valor = valor;
    m.botoes = {Botao::Ok, Botao::Cancelar};
    m.escape = 1;
    // Any answer other than 0, including -1 on cancel, leaves valor untouched.
    if (mostra(m) != 0)
        return false;
    valor = m.valor;
    return true;
}

void Mensagens::instalaRespondedor(RespondeMensagem r) { respondedor() = std::move(r); }
void Mensagens::removeRespondedor() { respondedor() = nullptr; }
bool Mensagens::temRespondedor() { return static_cast<bool>(respondedor()); }

// The responder found is kept and put back on destruction, so recorders nest in reverse order.
GravadorMensagens::GravadorMensagens()
    : m_anterior(respondedor())
{
    Mensagens::instalaRespondedor([this](Mensagem& m) {
        int escolha = m.padrao;
        if (!m_respostas.isEmpty()) {
            const QString r = m_respostas.takeFirst();
            if (m.entrada) {
                // The cancel marker written by respondeEntrada answers 1, which entrada treats as
                // cancelled.
                if (r.startsWith(QLatin1Char('\x01'))) {
                    escolha = 1; // cancelled
                } else {
                    m.valor = r;
                    escolha = 0;
                }
            } else {
                // A button reply is matched by exact text; unknown text falls back to the default
                // button.
                const int i = m.botoes.indexOf(r);
                escolha = i >= 0 ? i : m.padrao;
            }
        }
        Mensagem copia = m;
        copia.botoes = m.botoes;
        // Each message is recorded after it is answered, so a recorded prompt holds the answered
        // value.
        m_mostradas << copia;
        return escolha;
    });
}

GravadorMensagens::~GravadorMensagens() { Mensagens::instalaRespondedor(m_anterior); }

void GravadorMensagens::responde(const QString& textoBotao) { m_respostas << textoBotao; }

void GravadorMensagens::respondeEntrada(const QString& valor, bool ok)
{
    m_respostas << (ok ? valor : QStringLiteral("\x01"));
}

QStringList GravadorMensagens::textos() const
{
    QStringList r;
    for (const Mensagem& m : m_mostradas)
        r << m.titulo + QStringLiteral(" | ") + m.texto;
    return r;
}

} // namespace vivez
