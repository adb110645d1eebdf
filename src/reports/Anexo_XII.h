#pragma once
// Annexes TC-12 and TC-13 "RELAÇÃO DOS PAGAMENTOS EFETUADOS NO MÊS": the
// payments of a period, one line per commitment paid, by commitment (TC-12)
// and by payment order (TC-13).
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <memory>

namespace vivez {

class Conexao;

struct PagamentoEmpenho {
    int dia = 0;
    QString proc;
    int nempg = 0;
    QDate datae;
    QString catec, projativ;
    QString conta;          // account of the payment order's first cheque
    QDate venci, dtpag;
    int codif = 0;
    QString nome;
    Dinheiro vapag;
};

struct PagamentoOrdem {
    QDate dtpag;
    Dinheiro vapag;
    QString produ;          // the order's object, up to 250 characters
    QString nome;
    int ordpg = 0;
    QString conta, cheqn;   // the order's first cheque
};

class AnexoXII {
public:
    // Ordered by day of the month, then commitment number.
    static QList<PagamentoEmpenho> calcula(Conexao* conexao, const QDate& inicio, const QDate& fim);
};

class AnexoXIII {
public:
    // Ordered by payment date, order number, account.
    static QList<PagamentoOrdem> calcula(Conexao* conexao, const QDate& inicio, const QDate& fim);
};

std::unique_ptr<Relatorio> CriaRelatorioAnexoXII(const QList<PagamentoEmpenho>& linhas);
std::unique_ptr<Relatorio> CriaRelatorioAnexoXIII(const QList<PagamentoOrdem>& linhas);

class TFrmAnexo_XII : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_XII(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
    // When set, the report is worked out and its template loaded, not previewed.
    bool Layout = false;
};

class TFrmAnexo_XIII : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_XIII(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
