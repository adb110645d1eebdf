#pragma once
// The status list of a SAGRES run: one row per file with its state, line
// count, date, size and path, plus the title and progress of the file in hand.
// The work area shows it; tests read its rows.
#include "platform/ListaStatus.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

namespace vivez {

// State images of a status row.
enum class EstadoArquivoSagres {
    ComErros = 0,        // "Dados incorretos no arquivo"
    Sucesso = 1,         // "Gerado com Sucesso"
    Preenchendo = 2,     // "Sendo Preenchido"
    SemInformacao = 3,   // "Nenhuma Informação Encontrada"
    NaoGerado = 4,       // the file has no generator yet: not written by the run
};

QString legendaEstado(EstadoArquivoSagres e);

struct LinhaStatusSagres {
    QString arquivo;     // "Arquivo Gerado": prefix + file name
    EstadoArquivoSagres estado = EstadoArquivoSagres::Preenchendo;
    QString linhas;      // "Linhas"
    QString data;        // "Data", dd/mm/yyyy
    QString tamanho;     // "Tamanho", e.g. "12,5 Kb"
    QString caminho;     // "Arquivo Gerado em...": the full path
};

class ListaStatusSagres : public ListaStatus {
    Q_OBJECT
public:
    static constexpr int IntervaloProgressoMs = 100;

    explicit ListaStatusSagres(QObject* parent = nullptr) : ListaStatus(parent) {}

    // The output folder (edCaminho, ending with "/"): a status row's path is
    // this folder followed by its ARQ.
    void definePasta(const QString& pasta) { m_pasta = pasta; }
    QString pasta() const { return m_pasta; }
    // While a run writes its files in a folder of its own (ending with "/"),
    // the rows count and measure them there; the path shown stays the output
    // folder's. Empty: the output folder.
    void definePastaGravacao(const QString& pasta) { m_pastaGravacao = pasta; }

    // Preenchendo adds a row for ARQ (the row in hand); Sucesso and ComErros
    // complete it from the file on disk (a file without lines shows no
    // information found); SemInformacao marks it as no information found.
    void ESCREVE_ESTATUS(const QString& ARQ, EstadoArquivoSagres CONDICAO);

    // A row for a file that the run does not write (no generator yet).
    void naoGerado(const QString& ARQ);
    // The row in hand failed: the error state, no line count, date, size or path.
    void marcaFalha();
    // The run did not keep its files: no row points to a file any more.
    void esqueceCaminhos();

    const QList<LinhaStatusSagres>& linhas() const { return m_linhas; }
    void limpa();

    // Title and progress of the file in hand (lblStatus, GParte, GTodos). The
    // rows of the file in hand are announced when their percentage changes,
    // not row by row, and no more often than every IntervaloProgressoMs
    // (the last row always).
    void iniciaParte(int maximo);
    void avancaParte();
    void avancaTodos();
    int posicaoTodos() const { return m_todos; }
    void zeraProgresso();
    // Wait window while a slow selection opens.
    void aguarda(bool ativo) { emit aguardando(ativo); }

signals:
    void parteIniciada(int maximo);
    void parteAvancou(int posicao);
    void todosAvancou(int posicao);
    void aguardando(bool ativo);

private:
    QString m_pasta;
    QString m_pastaGravacao;
    QList<LinhaStatusSagres> m_linhas;
    int m_atual = -1;
    int m_parte = 0;
    int m_maximoParte = 0;
    int m_percentualParte = 0;
    QElapsedTimer m_relogioParte;
    int m_todos = 0;
};

// Number of lines of a text file; a last line without a line break counts.
// 0 when the file cannot be read.
int ContaLinhas(const QString& caminho);

// Size shown in the status list: kilobytes with at most two decimals, the
// locale's decimal separator, and " Kb" ("1 Kb" when the file is missing).
QString TamanhoArquivoKb(const QString& caminho);

} // namespace vivez
