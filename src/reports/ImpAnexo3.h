#pragma once
// The net current revenue report ("RECEITA CORRENTE LÍQUIDA", Modelo 3): the
// revenue of the twelve months ending with a bimester, month by month, from
// the current and the previous year's databases plus the monthly amounts
// typed into the year's row file ("LC101_Anexo3_<ano>.xml"), with the totals
// of the twelve months and of the twelve ending with the previous bimester.
// The computed table is kept as "LC101_RCL<bimestre>.XML".
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QList>
#include <array>
#include <functional>
#include <memory>

namespace vivez {

class ClientDataSet;
class Conexao;

// Row file of a year: created with its columns when missing, then its
// fifteen lines written (typed monthly amounts of existing lines kept).
void CriaArquivoAnexo3(ClientDataSet& cds, const QString& pasta, int ano);
void PreencheLinhasAnexo3(ClientDataSet& cds, const QString& pasta, int ano);
void GravaLinhaAnexo3(ClientDataSet& cds, const QString& receita, const QString& nome, const QString& filtro,
                      const QString& id, const QString& titulo, const QString& tipo);
QString ArquivoAnexo3(const QString& pasta, int ano);

struct LinhaRcl {
    QString receita, nome, tipo, titulo, id, filtro;
    // MES, MES1 .. MES13: the reference month, then each month before it.
    std::array<Dinheiro, 14> mes{};
    std::array<QString, 14> nomeMes;   // M, M1 .. M13; empty on total lines
    Dinheiro total() const;            // MES .. MES11
    Dinheiro bimestreAnterior() const; // MES2 .. MES13
};

struct ReceitaLiquida {
    int ano = 0;
    int bimestre = 0;
    QList<LinhaRcl> linhas;
};

class TReceitaCorrenteLiquida {
public:
    // `anterior`: the previous year's database, null when it does not exist.
    // `entidadeTipo2`: only typed amounts (the FUNDEF line still reads the
    // current year's database). `mes` 1 to 12 gives its bimester.
    static ReceitaLiquida calcula(Conexao* atual, Conexao* anterior, const QString& pasta, int ano, int mes,
                                  bool entidadeTipo2, const std::function<void(int)>& progresso = {});
    // Month (1..12) and year of a column k (0: MES) of a bimester.
    static void mesDaColuna(int bimestre, int ano, int k, int& mes, int& anoMes);
    // The statements run on each year's database.
    static QStringList instrucoes();
    // "LC101_RCL<b>.XML" in `pasta`, replaced.
    static QString salva(const ReceitaLiquida& r, const QString& pasta);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexo3(const ReceitaLiquida& r, const QString& cliente,
                                               const QString& cidade);

class TImpAnexo3 : public TFormExecucao {
    Q_OBJECT
public:
    TImpAnexo3(const Sessao& sessao, QWidget* parent = nullptr);
    QPushButton* btncalcula() const { return SpeedButton1; }
    bool Layout = false;   // computed, not previewed nor saved
    void SpeedButton1Click() override;
};

} // namespace vivez
