// The user's saves that write plain statements (the send months, the
// correction of the chart's send dates, deleting a whole per-unit list, a
// retention flag) behind a row another workstation or
// task holds and goes on holding: each waits its set time at most, under the
// busy cursor, then says the record is in use, writes nothing, keeps what was
// typed and gives the ordinary cursor back.
#include "CadastroTeste.h"

#include "common/OutraEstacao.h"
#include "data/TrataErro.h"
#include "registrations/UAcerto.h"
#include "registrations/UAgPoliticoGestorUnidade.h"
#include "registrations/UContaCorrentePI.h"
#include "reports/AnexosAnuais.h"

#include <QCursor>
#include <QGuiApplication>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vivez;
using namespace vivez::teste;

namespace {

// The cursor the program shows while one of its statements waits for a row:
// noted from a thread of its own, since the program's thread is then inside
// the engine's wait.
class CursorNaEspera {
public:
    static constexpr int Comum = -1;       // no cursor of the program's own
    static constexpr int NadaEsperou = -2; // no statement of the program waited

    explicit CursorNaEspera(const QString& caminho)
    {
        m_thread = std::thread([this, banco = BancoTeste::conexao(caminho)] {
            Conexao monitor(QStringLiteral("monitor"));
            monitor.setDatabaseName(banco);
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < limite) {
                if (linhas(monitor, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$STATE = 1 "
                                                   "AND S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                                   "AND CAST(SUBSTRING(S.MON$SQL_TEXT FROM 1 FOR 6) AS VARCHAR(6)) "
                                                   "IN ('UPDATE', 'DELETE')"))
                    != QStringList{QStringLiteral("0")}) {
                    const QCursor* c = QGuiApplication::overrideCursor();
                    m_forma = c ? int(c->shape()) : Comum;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~CursorNaEspera()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    CursorNaEspera(const CursorNaEspera&) = delete;
    CursorNaEspera& operator=(const CursorNaEspera&) = delete;

    int forma()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_forma;
    }

private:
    std::thread m_thread;
    std::atomic<int> m_forma{NadaEsperou};
};

int cursorAgora()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : CursorNaEspera::Comum;
}

class EsperaGravacaoTest : public CadastroSemEncerrar {
protected:
    void SetUp() override
    {
        CadastroSemEncerrar::SetUp();
        executa({"INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0001', 'GESTAO')",
                 "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, RECUR) VALUES ('100-1', 1, '001', 'FPM')",
                 "ALTER TABLE CONPLA ADD DT_INSERIR DATE",
                 "INSERT INTO CONPLA (BALCO, TITCO) VALUES ('111101', 'CAIXA')",
                 "INSERT INTO CONPLA_VURN (EMPRESA, BALCO, TITCO, DT_INSERIR) VALUES (1, '111101', 'CAIXA', '2013-01-20')",
                 "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, EMPRESA) VALUES ('02001', 'SECRETARIA DE SAUDE', 2, 1)",
                 "INSERT INTO TCEPI_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO) VALUES (1, '52998224725', 'MARIA', '1')",
                 "INSERT INTO TCEPI_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI) VALUES (1, 1, '02001', '01.01.2013')",
                 "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2100.00.00', 'INSS RETIDO')",
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, INSS, PREV, IRRF, ISSQN) "
                 "VALUES (900, 1, '2100.00.00', 'S', 'N', 'N', 'N', 'N')",
                 "INSERT INTO DESCSUB (ID, FICHA) VALUES (1, 900)"});
        abreModulo();
        // Short, to keep the test quick; long enough for the cursor to be seen.
        dm->Conexao->banco().setEsperaGravacao(2);
    }
};

TEST_F(EsperaGravacaoTest, ASaveBehindAHeldRowGivesUpUnderTheBusyCursorAndKeepsWhatWasTyped)
{
    const QString emUso = QString::fromUtf8("Atenção | ") + TextoRegistroEmUso;
    TfrmAcerto acerto(sessaoDoModulo());
    acerto.show();
    TFrmAgPoliticoGestorUnidade gestores(sessaoDoModulo());
    gestores.show();
    TfrmContaContabilPI elenco(sessaoDoModulo());
    elenco.show();
    FlagsRetencao flags(*dm->Conexao, true);
    flags.Abre();

    struct Caso {
        const char* nome;
        const char* prende;    // what the other task holds
        std::function<void()> grava;
        const char* gravado;   // what the database holds afterwards: what it held before
        std::function<QString()> tela;   // what the window shows afterwards
        QString esperadaTela;
        QStringList caixas;
    };
    const Caso casos[] = {
        {"the send month of one programme", "UPDATE TABPROGRAMA SET NOME = NOME",
         [&] {
             acerto.cboAno[0]->setCurrentText("03.2013");
             acerto.Edit[0]->setText("0001");
             acerto.btnExecutar[0]->click();
         },
         "SELECT PROGRAMA, DT_INSERIR FROM TABPROGRAMA",
         [&] { return acerto.cboAno[0]->currentText() + '|' + acerto.Edit[0]->text(); }, "03.2013|0001", {emUso}},
        {"every account in the month", "UPDATE CONPLA SET TITCO = TITCO",
         [&] {
             acerto.cboAno[0]->setCurrentText("04.2013");
             acerto.BitBtn3->click();
         },
         "SELECT D.CONTA, D.DT_INSERIR, C.DT_INSERIR FROM DESCON D, CONPLA C",
         [&] { return acerto.cboAno[0]->currentText(); }, "04.2013", {emUso}},
        {"correcting the chart's send dates", "UPDATE CONPLA_VURN SET TITCO = TITCO",
         [&] {
             // A date typed in the grid and not saved, which the user agrees to drop.
             elenco.cdsConta.Edit();
             elenco.cdsConta.FieldByName(QStringLiteral("DT_INSERIR")).SetAsDate(QDate(2013, 5, 1));
             elenco.cdsConta.Post();
             gravador.responde(Botao::Sim);
             clica(&elenco, "BitCorrigir");
         },
         "SELECT BALCO, DT_INSERIR FROM CONPLA_VURN",
         [&] {
             return elenco.cdsConta.FieldByName(QStringLiteral("DT_INSERIR")).AsString() + '|'
                 + QString::number(elenco.cdsConta.ChangeCount());
         },
         "01/05/2013|1",
         {QString::fromUtf8("VIV-EZ | Existem Alterações que não foram Salvas.\nDeseja Sair sem Salvar?"), emUso}},
        {"deleting every manager", "UPDATE TCEPI_GESTOR SET DTFIM = DTFIM",
         [&] {
             gravador.responde(Botao::Sim);
             clica(&gestores, "btnExcluirTodos");
         },
         "SELECT CODIGO, UNIDADE FROM TCEPI_GESTOR", [&] { return QString::number(gestores.lista().RecordCount()); },
         "1",
         {QString::fromUtf8("VIV-EZ | Deseja Realmente Excluir Toda a Lista de Gestores?"), emUso}},
        {"a retention flag", "UPDATE RECDIS SET TOTOR = TOTOR",
         [&] {
             ASSERT_TRUE(flags.Q_FICHA_INSS.Locate(QStringLiteral("FICHA"), 900));
             EXPECT_FALSE(flags.Clica(QStringLiteral("PREV")));
         },
         "SELECT FICHA, INSS, PREV FROM RECDIS",
         // The list shows what the database holds, nothing pending.
         [&] {
             return flags.Q_FICHA_INSS.FieldByName(QStringLiteral("PREV")).AsString() + '|'
                 + QString::number(flags.Q_FICHA_INSS.ChangeCount());
         },
         "N|0", {QString::fromUtf8("Atenção | ") + TextoFichaEmUso}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gravador.limpa();
        const QStringList antes = linhas(c.gravado);
        {
            RetemRegistros outra(programa.atual(), c.prende);
            CursorNaEspera cursor(programa.atual());
            c.grava();
            EXPECT_EQ(int(Qt::WaitCursor), cursor.forma());
            EXPECT_EQ(CursorNaEspera::Comum, cursorAgora());
            EXPECT_EQ(c.caixas, gravador.textos());
            EXPECT_EQ(antes, linhas(c.gravado));
            EXPECT_EQ(c.esperadaTela, c.tela());
            EXPECT_FALSE(dm->Conexao->InTransaction());
        }
        EXPECT_EQ(0, encerramentos);
    }
}

} // namespace
