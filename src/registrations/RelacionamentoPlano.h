#pragma once
// The relationship of the accounting database's court chart (CONPLA_TCE) with
// the court's PCASP chart file: each local account gets the code of a chart
// account in CONPLA_TCE.CODIGO_TCE, picked by the user or found by the
// automatic relationship. No widgets here: the form drives this class.
#include "data/Conexao.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"
#include "registrations/SalvaLista.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vivez {

// The court's chart file in the court-tables folder.
inline const QString ArquivoPlanoTCE = QStringLiteral("VIVEZ_PCASP_2013.XML");

// Shown when the chart file is missing.
inline const QString MensagemPlanoAusente =
    QStringLiteral("Tabdef está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!\n"
                   "O seguinte erro ocorreu: Arquivo XML não Encontrado");

// Whether a local account and a chart account are of the same posting kind
// (their ESCRITURACAO, compared without surrounding blanks). A relation is
// only ever made between accounts of the same kind.
bool MesmaEscrituracao(const QString& local, const QString& tce);

struct ContaTCE {
    QString conta;
    QString descricao;
    QString escrituracao;
};

// The accounts of the court's chart file, in CONTA order.
class PlanoContasTCE {
public:
    static QString Caminho();   // the court-tables folder and the file name
    static bool Existe();

    // Reads the file. When it is missing, returns false and keeps what was
    // read before. A file that is not a data packet, or has no CONTA column,
    // raises ErroDataSet.
    bool Carrega();
    bool Carregado() const { return m_carregado; }
    int Tamanho() const { return int(m_contas.size()); }

    // The account with exactly this code; null when none.
    const ContaTCE* Conta(const QString& conta) const;
    // The first account, in CONTA order, whose code begins with `prefixo` and
    // whose posting kind is that of a local account with `escrituracao`.
    const ContaTCE* PrimeiraComPrefixo(const QString& prefixo, const QString& escrituracao) const;

    // Replaces the accounts (tests, and the loader).
    void Define(std::vector<ContaTCE> contas);

private:
    std::vector<ContaTCE> m_contas;                     // in CONTA order
    QHash<QString, std::vector<int>> m_porEscrituracao; // trimmed kind -> accounts of that kind, in CONTA order
    bool m_carregado = false;
};

// A row of the local chart as the automatic relationship sees it.
struct LinhaPlano {
    QString balco;
    QString codigoTce;
    QString escrituracao;
};

// Legends of the five passes.
const QStringList& LegendasRelacionamento();

// The five passes of the automatic relationship over `linhas`: a row whose
// code is blank gets, in pass 1, the chart account equal to its BALCO; in the
// passes 2 to 5, the first chart account beginning with the first 5, 4, 3 or
// 2 characters of its BALCO (the whole BALCO when shorter); always of the
// row's posting kind. A row related
// in one pass is left alone by the later ones, and a row that has a code by
// every pass. Returns the code each row gets (empty: none new).
// `progresso(passo, linha, total)` is called for each row of each pass (0-based).
QStringList PassosRelacionamento(const QList<LinhaPlano>& linhas, const PlanoContasTCE& plano,
                                 const std::function<void(int, int, int)>& progresso = {});

class RelacionamentoPlano {
public:
    explicit RelacionamentoPlano(Conexao& conexao);
    ~RelacionamentoPlano();

    DataSetProvider dspCONPLA_VURN;
    ClientDataSet cdsCONPLA_VURN;   // the rows of CONPLA_TCE, written back by BALCO
    PlanoContasTCE plano;

    // Opens the rows (BALCO and TITCO cannot be typed into).
    void Abre();
    // Reads the chart file; when it is missing, says so and returns false.
    bool CarregaPlano();

    // Only the rows without a relation, or every row; back to the first row.
    void MostraSoSemRelacao(bool so);

    // The current row related to a chart account picked by the user; refused
    // with its message when the two are not of the same posting kind. Posted,
    // not saved.
    bool Relaciona(const QString& conta, const QString& escrituracaoTce);

    // The automatic relationship over the rows shown: the chart is read again,
    // the five passes run, the related rows are posted and saved; the success
    // boxes follow a committed save. `aoTerminarPassos` runs after the
    // passes, before the save. Returns the number of rows related.
    int ExecutaAutomatico(const std::function<void(int, int, int)>& progresso = {},
                          const std::function<void()>& aoTerminarPassos = {});

    // Saves the pending changes (every row or none), back to the first row;
    // "Alteração Salva Com Sucesso!" after a commit when `avisa`.
    bool Salva(bool avisa = true);
    // Drops a pending edit and every pending change.
    void Descarta();

    // Whether a related code is shown as valid: not empty and, once the chart
    // is read, one of its accounts.
    bool CodigoValido(const QString& codigo) const;
    // The footer's text for a related code; empty when the chart has no such account.
    QString Rodape(const QString& codigo) const;

private:
    Conexao& m_conexao;
};

} // namespace vivez
