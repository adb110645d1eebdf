#pragma once
// Annex TC-16 "QUADRO DE DETALHAMENTO DE CRÉDITOS ADICIONAIS": the credits
// opened up to a month, one line per run of credits of the same kind of
// source inside a month.
#include "platform/Dinheiro.h"
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QList>
#include <memory>

namespace vivez {

class Conexao;

struct CreditoAdicional {
    QString lei;
    QDate dtlei;
    QString decreto;
    int mes = 0;
    QString ie;
    Dinheiro valor;
    int ficha = 0;
    bool temDotacao = false;   // the allocation has an initial allocation other than 0
    QDate dtlan;

    Dinheiro suplementar() const { return temDotacao ? valor : Dinheiro(); }
    Dinheiro especial() const { return temDotacao ? Dinheiro() : valor; }
};

// A printed line: the last credit of the run and the run's sums.
struct LinhaCreditos {
    CreditoAdicional ultimo;
    Dinheiro valor, suplementar, especial;
};

class AnexoXVI {
public:
    // The positive credits of months 1 to `mes`, by month, law date, launch
    // date, decree and entry.
    static QList<CreditoAdicional> calcula(Conexao* conexao, int mes);
    // Consecutive credits of the same month and kind of source make one line.
    static QList<LinhaCreditos> linhas(const QList<CreditoAdicional>& creditos);
};

// "Anulação", "Excesso", "Superávit Financeiro", "Operação Crédito",
// "Superávit de Previsão" for 1 to 5; empty otherwise.
QString EspecieCredito(const QString& ie);

std::unique_ptr<Relatorio> CriaRelatorioAnexoXVI(const QList<LinhaCreditos>& linhas);

class TFrmAnexo_XVI : public TFormExecucao {
    Q_OBJECT
public:
    TFrmAnexo_XVI(const Sessao& sessao, QWidget* parent = nullptr);
    void SpeedButton1Click() override;
};

} // namespace vivez
