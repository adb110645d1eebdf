#pragma once
// The COP file of Lei 4.320 without widgets: one fixed-width text file of
// fourteen sections in a fixed order for one accounting entity and a period,
// every record of a section in the same layout and told by its first
// character. The work area "LAYOUT COP - 4.320" (uCOP.h) hands its choices to
// the run and follows its status list; tests call the run directly.
//
// The file is written in Windows-1252 with CR LF after every record, under a
// temporary name beside the chosen path, and takes that name only once it is
// complete: a failed run leaves no file under the chosen name.
#include "platform/ListaStatus.h"
#include "reports/SecoesCop.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace vivez {

class Conexao;

// The period of a month of the combo ("03 - Março") in the fiscal year: the
// month's first to last day (January from the 1st). False, and both dates
// invalid, when the text does not start with a month number 01 to 12.
bool PeriodoDoMesCop(const QString& textoMes, int ano, QDate& inicio, QDate& fim);

// ---- status list ------------------------------------------------------------

// State pictures of a status row.
enum class EstadoSecaoCop {
    Falhou = 0,          // the run failed in this section ("Dados incorretos no arquivo")
    Gerada = 1,          // "Gerado com Sucesso"
    Preenchendo = 2,     // "Sendo Preenchido"
    SemInformacao = 3,   // "Nenhuma Informação Encontrada"
};
QString legendaEstadoCop(EstadoSecaoCop e);

struct LinhaStatusCop {
    QString arquivo;     // "Arquivo Gerado": the section's caption
    EstadoSecaoCop estado = EstadoSecaoCop::Preenchendo;
    QString linhas;      // "Linhas"
    QString data;        // "Data", dd/mm/yyyy
    QString erros;       // "Erros"
};

// The status list of the run, the title of the section in hand and the two
// bars (sections done, records of the section). The work area shows them;
// tests read them.
class StatusCop : public ListaStatus {
    Q_OBJECT
public:
    explicit StatusCop(QObject* parent = nullptr) : ListaStatus(parent) {}

    // Preenchendo adds a row for ARQ (the row in hand); SemInformacao marks
    // the row in hand as without information; any other state completes it
    // with the records written, today's date and the errors, in that state.
    void ESCREVE_ESTATUS(const QString& ARQ, EstadoSecaoCop CONDICAO, int QuantasLin, int Erros);
    // The row in hand failed.
    void marcaFalha();

    const QList<LinhaStatusCop>& linhas() const { return m_linhas; }
    void limpa();

    void iniciaTodos(int maximo);
    void avancaTodos();
    int posicaoTodos() const { return m_todos; }
    // The records of the section in hand: announced when their percentage
    // changes, not row by row.
    void iniciaParte(int maximo);
    void avancaParte();
    int posicaoParte() const { return m_parte; }
    // Rest state: both bars at 0, no title.
    void zera();

signals:
    void todosMudou(int posicao, int maximo);
    void parteMudou(int posicao, int maximo);

private:
    QList<LinhaStatusCop> m_linhas;
    int m_todos = 0;
    int m_maximoTodos = 0;
    int m_parte = 0;
    int m_maximoParte = 0;
    int m_percentualParte = -1;
};

// ---- the run ----------------------------------------------------------------

// What the user chose on the work area.
struct EscolhasCop {
    QString empresa;        // edEmpresa as typed
    QString nome;           // lblNome
    QString referencia;     // cbMesRef's text
    QDate inicioMes;        // the period of the chosen month (invalid: none chosen)
    QDate fimMes;
    QDate dataInicio;       // the typed dates (invalid: empty)
    QDate dataFim;
    QString caminho;        // edCaminho as typed
    QString ano;            // the fiscal year (empty: read from the client record)
};

// COP4320.ini in the year's data folder, and its section.
QString CaminhoCOP4320();
inline const QString SecaoCOP4320 = QStringLiteral("COP");

class GeradorCop {
public:
    // How a run ended.
    enum class Fim { Parada, Gerado, Falhou };
    // The control a stop points the user to.
    enum class Controle { Nenhum, Empresa, Mes };

    GeradorCop(Conexao* conexao, StatusCop& status);

    // After each record and each section (the work area repaints).
    std::function<void()> processa;

    // "Gerar Arquivos": the checks of the choices (each stops the run with
    // its message), the settings, then the file; the success message once
    // the file is complete under its name, or the failure's message.
    Fim executa(const EscolhasCop& escolhas);
    Controle foco() const { return m_foco; }
    QString mensagemErro() const { return m_mensagemErro; }

    // Writes the file of the entity and period at `caminho` (every section
    // in order); raises ErroCop, ErroBanco or ErroConversao, and then leaves
    // no file at `caminho`.
    void geraArquivo(const ContextoCop& ctx, const QString& caminho);

private:
    Conexao* m_conexao;
    StatusCop& m_status;
    Controle m_foco = Controle::Nenhum;
    QString m_mensagemErro;
};

} // namespace vivez
