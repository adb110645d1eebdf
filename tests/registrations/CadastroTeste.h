#pragma once
// The registration forms on a fresh accounting database of 2013 with the data
// module open on it, and the ways a test types into them as the user would.
#include "common/ComandosBanco.h"
#include "data/BaseDados.h"
#include "data/Encerramento.h"
#include "data/Sessao.h"
#include "data/ProgramaTeste.h"
#include "platform/Mensagens.h"
#include "ui/Controles.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace vivez::teste {

class CadastroTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        executa({"INSERT INTO CADCLI (EMPRESA, CLNT1, CID, EST, MEXER) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 'RECIFE', 'PE', 2013)",
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (1, 'PREFEITURA', '1')"});
    }
    void TearDown() override { modulo.reset(); }

    // The data module, created once the test has prepared its rows and constraints.
    void abreModulo() { modulo = std::make_unique<Tdm>(); }

    void executa(const QStringList& comandos) { teste::executa(programa.atual(), comandos); }
    // The rows of a select, columns joined by "|", NULL written as "<null>".
    QStringList linhas(const QString& sql) { return teste::linhas(programa.atual(), sql); }
    QString ultimaMensagem() const
    {
        return gravador.mostradas().isEmpty() ? QString() : gravador.mostradas().last().texto;
    }

    ProgramaTeste programa;
    GravadorMensagens gravador;
    std::unique_ptr<Tdm> modulo;
};

// The session the forms work on: the data module's connections.
inline Sessao sessaoDoModulo()
{
    return Sessao(*dm->Conexao, dm->ConexaoAnt.get());
}

template <class T>
T* filho(QWidget* w, const QString& nome)
{
    T* c = w->findChild<T*>(nome);
    EXPECT_TRUE(c) << nome.toStdString();
    return c;
}

inline void clica(QWidget* form, const QString& nome)
{
    if (auto* b = filho<QPushButton>(form, nome)) {
        EXPECT_TRUE(b->isEnabled()) << nome.toStdString();
        b->click();
    }
}

// Fills a field as the user would: a date "dd/MM/yyyy" (empty: no date), the
// text of a combo item, or the text of an edit, which is then left.
inline void preenche(QWidget* form, const QString& nome, const QString& valor)
{
    QWidget* w = filho<QWidget>(form, nome);
    if (!w)
        return;
    if (auto* d = qobject_cast<QDateEdit*>(w)) {
        d->setDate(valor.isEmpty() ? d->minimumDate() : QDate::fromString(valor, QStringLiteral("dd/MM/yyyy")));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(valor);
        EXPECT_GE(i, 0) << valor.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(valor);
        emit e->textEdited(e->text());  // what the edit took: no more than its length
        emit e->editingFinished();
    }
}

// The next opening of `ds` fails as a connection lost right then makes it
// fail, with the engine's text TextoLeituraPerdida; `armada` stays true until
// then.
inline const QString TextoLeituraPerdida = QStringLiteral("Error reading data from the connection.");
inline void FalhaNaProximaAbertura(ClientDataSet& ds, bool& armada)
{
    armada = true;
    const auto abre = ds.BeforeOpen;
    ds.BeforeOpen = [&armada, abre](ClientDataSet& d) {
        if (std::exchange(armada, false))
            throw ErroBanco(TextoConexaoPerdida, CausaErroBanco::ConexaoPerdida, TextoLeituraPerdida);
        if (abre)
            abre(d);
    };
}

inline void tecla(QWidget* w, int codigo)
{
    QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Runs a step on the first window of a class shown from now on (the dialogs
// that a form creates and shows modally itself).
class AoMostrarClasse : public QObject {
public:
    AoMostrarClasse(const char* classe, std::function<void(QWidget*)> passo)
        : m_classe(classe), m_passo(std::move(passo))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !m_feito && o->inherits(m_classe)) {
            m_feito = true;
            auto* w = static_cast<QWidget*>(o);
            QTimer::singleShot(0, w, [this, w] { m_passo(w); });
        }
        return false;
    }
    bool feito() const { return m_feito; }

private:
    const char* m_classe;
    std::function<void(QWidget*)> m_passo;
    bool m_feito = false;
};

// A registration fixture where the program's end is only counted, so that a
// test sees whether a save would have ended the program and goes on.
class CadastroSemEncerrar : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        defineEncerramento([this] { ++encerramentos; });
    }
    void TearDown() override
    {
        defineEncerramento({});
        CadastroTeste::TearDown();
    }

    int encerramentos = 0;
};

} // namespace vivez::teste
