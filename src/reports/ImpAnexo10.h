#pragma once
// The personnel expense report ("Anexo I - Modelo 10 - RGF"): the
// commitments of personnel of the executive or the legislative power, month
// by month over the twelve months ending with the reference month, with
// their deductions, and the expense with inactive staff and pensioners net
// of the insured's contributions. The lines live in "LC101_ANX10.XML",
// recreated on every run; the run computes on the working copy
// "LC101_ANX10C.XML", kept as "LC101_DPmm.XML" for April, August and December.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QList>
#include <array>
#include <memory>
#include <optional>

namespace vivez {

class ClientDataSet;
class Conexao;

void CriaArquivoAnexo10(ClientDataSet& cds, const QString& pasta);
void PreencheLinhasAnexo10(ClientDataSet& cds, const QString& pasta);
void GravaLinhaAnexo10(ClientDataSet& cds, const QString& id, const QString& nome, const QString& filtro, int seq,
                       const QString& titulo);

struct LinhaDp {
    QString id, nome, titulo;
    int seq = 0;
    // VALOR1..VALOR24: January to December of the previous year, then of the
    // fiscal year; null on title lines.
    std::array<QVariant, 24> valor;
    Dinheiro valorEm(int n) const;   // n 1..24
};

struct DespesaPessoal {
    int ano = 0;
    int mes = 0;
    bool legislativo = false;
    QList<LinhaDp> linhas;           // in SEQ order
    Dinheiro total(const LinhaDp& l) const;   // VALORmes+1 .. VALORmes+12
    // "PODER EXECUTIVO MUNICIPAL - Fevereiro/2012 a Janeiro/2013".
    QString periodo() const;
};

class TDespesaPessoal {
public:
    static QString arquivo(const QString& pasta);        // LC101_ANX10.XML
    static QString copiaTrabalho(const QString& pasta);  // LC101_ANX10C.XML
    // The legislative power: the client's name begins "CAM" or "CÂM" with
    // only a to z turned to capitals.
    static bool legislativo(const QString& nomeCliente);
    // Recreates the row file, copies it to the working copy and computes on
    // it. A failed copy shows its message and gives nothing.
    static std::optional<DespesaPessoal> calcula(Conexao* atual, Conexao* anterior, const QString& pasta, int ano,
                                                 int mes, bool legislativo);
    // The statements run on each year's database.
    static QStringList instrucoes(bool legislativo);
    // When the preview closes: the working copy kept as the period file for
    // April, August and December, then deleted.
    static void encerra(const QString& pasta, int mes);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexo10(const DespesaPessoal& d, const QString& cidade);

class TImpAnexo10 : public TFormExecucao {
    Q_OBJECT
public:
    TImpAnexo10(const Sessao& sessao, QWidget* parent = nullptr);
    // The reference month, "mm - Nome" (empty: none).
    QString combomes;
    void SpeedButton1Click() override;
};

} // namespace vivez
